/*
 * Tests ScanFolder, CompareFolder, AddFolderReference and WritePictureRecord against an in-memory
 * IniStore and a temporary folder. A scan lists the folder, measures each picture through the
 * context, and writes a "file <id>" and "desc <id>" pair for each loadable one, where the id is
 * the context's time stamp plus a running number. It closes the section with a fresh summary
 * entry, and a picture that does not load gets an "unloadable" entry and a reason. A section named
 * "directory: n" stores bare file names, while a category name stores full paths. CompareFolder
 * judges a folder section against the disk, and AddFolderReference joins a scan to a reference in
 * the category.
 */
#include "core/catalogue/folder_scan.h"

#include <functional>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/catalogue/picture_record.h"
#include "core/catalogue/records.h"
#include "scan_fixtures.h"

namespace vorkel::catalogue {
namespace {

using namespace Qt::Literals::StringLiterals;
using Entries = std::vector<std::pair<QString, QString>>;

// The fixed clock fixes every id: kStamp is kNow in the day.month.year form the ids carry, so the
// expected keys can be built as plain text.
const QDateTime kNow(QDate(2004, 2, 29), QTime(16, 9, 31));
const QString kStamp = u"29.02.2004 16:09:31"_s;

class FolderScan : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Folder() const { return dir_.path(); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    void Write(const QString& name, const QByteArray& content) {
        fixtures::WriteFile(Path(name), content);
    }
    // The two entries of a record numbered n for a file of `bytes` bytes measured as `size`.
    static Entries Record(int n, const QString& value, const QString& size, int bytes) {
        // For example, Record(1, "a.JPG", "1600x1200", 9) gives "file 29.02.2004 16:09:31 1"=a.JPG
        // and a desc value of w1600h1200s9t, then the stamp, then #. Here bytes is the length of
        // the file's text, because the fixture files hold their own size text.
        const QString id = kStamp + u' ' + QString::number(n);
        // size must contain an 'x': its two halves become the w and h fields.
        const QStringList wh = size.split(u'x');
        return {{u"file "_s + id, value},
                {u"desc "_s + id, u"w"_s + wh[0] + u'h' + wh[1] + u's' + QString::number(bytes) +
                                      u't' + kStamp + u'#'}};
    }

    QTemporaryDir dir_;
    ini::IniStore store_;
};

// ReadSectionEntries returns one ordered list, so the expected runs are joined in the order the
// scan writes them.
Entries Concat(std::initializer_list<Entries> parts) {
    Entries all;
    for (const Entries& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A scan leaves this summary last whatever it recorded; AddFolderReference rewrites it afterwards
// with the real count.
const std::pair<QString, QString> kFreshSummary{u"category description"_s, u"n0s0m0#"_s};

TEST_F(FolderScan, RecordsLoadablePicturesInListingOrderNumberedWithoutGaps) {
    Write(u"a.JPG"_s, "1600x1200");
    Write(u"b.jpeg"_s, "10x20");
    Write(u"c.txt"_s, "1x1");
    Write(u"c.jpg"_s, "not a picture");
    Write(u"d.bmp"_s, "3x4");
    Write(u"e.wmf"_s, "5x6");
    // Index 0 goes in and nextIndex 4 comes out: a.JPG, b.jpeg, d.bmp and e.wmf take 1 to 4 with
    // no gap, because the damaged c.jpg gets an "unloadable" entry instead of a number, and c.txt
    // leaves no trace.
    const ScanOutcome outcome =
        ScanFolder(store_, u"directory: 4"_s, Folder(), 0, fixtures::TextContext(kNow));
    EXPECT_EQ(outcome.nextIndex, 4);
    // The picture that does not load is named with why.
    ASSERT_EQ(outcome.skippedNames.size(), 1);
    EXPECT_TRUE(outcome.skippedNames[0].startsWith(u"c.jpg: damaged"_s))
        << outcome.skippedNames[0].toStdString();
    // 13 is the byte length of "not a picture", stored before the name in the unloadable entry.
    EXPECT_EQ(store_.ReadSectionEntries(u"directory: 4"_s),
              Concat({Record(1, u"a.JPG"_s, u"1600x1200"_s, 9),
                      Record(2, u"b.jpeg"_s, u"10x20"_s, 5),
                      {{u"unloadable 1"_s, u"13 c.jpg"_s}},
                      Record(3, u"d.bmp"_s, u"3x4"_s, 3),
                      Record(4, u"e.wmf"_s, u"5x6"_s, 3),
                      {kFreshSummary}}));
}

TEST_F(FolderScan, IntoACategoryStoresFullPathsAndCarriesTheIndexOn) {
    Write(u"a.JPG"_s, "1x2");
    const ScanOutcome outcome =
        ScanFolder(store_, u"Family"_s, Folder(), 6, fixtures::TextContext(kNow));
    EXPECT_EQ(outcome.nextIndex, 7);
    EXPECT_EQ(store_.ReadSectionEntries(u"category: Family"_s),
              Concat({Record(7, Path(u"a.JPG"_s), u"1x2"_s, 3), {kFreshSummary}}));
}

TEST_F(FolderScan, AMissingFolderRecordsNothingButTheSummary) {
    fixtures::RecordingProgress progress;
    const ScanOutcome outcome = ScanFolder(store_, u"directory: 2"_s, Folder() + u"/gone"_s, 3,
                                           fixtures::TextContext(kNow, &progress));
    EXPECT_EQ(outcome.nextIndex, 3);
    EXPECT_EQ(store_.ReadSectionEntries(u"directory: 2"_s), Entries{kFreshSummary});
    EXPECT_EQ(progress.bars, std::vector<std::string>{"0/0"});
}

TEST_F(FolderScan, ProgressCountsEveryEntryWithTheTwoDots) {
    Write(u"a.jpg"_s, "1x1");
    Write(u"notes.txt"_s, "text");
    ASSERT_TRUE(QDir(Folder()).mkdir(u"sub"_s));
    fixtures::RecordingProgress progress;
    EXPECT_TRUE(
        ScanFolder(store_, u"directory: 1"_s, Folder(), 0, fixtures::TextContext(kNow, &progress))
            .result);
    // The 5 steps are a.jpg, notes.txt, sub and the two dots, each counted whether or not it is a
    // picture; depth 0 shows the bar was closed again.
    EXPECT_EQ(progress.bars, std::vector<std::string>{"5/5"});
    EXPECT_EQ(progress.depth(), 0);
}

TEST_F(FolderScan, AFileThatVanishesBeforeItIsMeasuredIsSkipped) {
    Write(u"a.jpg"_s, "1x1");
    Write(u"b.jpg"_s, "2x2");
    Write(u"c.jpg"_s, "3x3");
    ScanContext context = fixtures::TextContext(kNow);
    // The hook deletes b.jpg just before it is measured, as if it vanished between listing and
    // measuring; c.jpg then takes number 2, so no gap is left.
    context.measure = [](const QString& path) {
        if (path.endsWith(u"b.jpg"_s)) {
            QFile::remove(path);
        }
        return fixtures::MeasureFromText(path);
    };
    const ScanOutcome outcome = ScanFolder(store_, u"directory: 1"_s, Folder(), 0, context);
    EXPECT_EQ(outcome.nextIndex, 2);
    EXPECT_EQ(store_.ReadSectionEntries(u"directory: 1"_s),
              Concat({Record(1, u"a.jpg"_s, u"1x1"_s, 3),
                      Record(2, u"c.jpg"_s, u"3x3"_s, 3),
                      {kFreshSummary}}));
}

TEST_F(FolderScan, AwkwardNamesAreKeptWhereTheCatalogueCanHoldThem) {
    // A leading space is refused only in a folder section, where the bare name would start the
    // stored value; in a category the value is the full path, which starts with '/'. A line break
    // is refused in both.
    for (const QString& name : {u"a=b.jpg"_s, u"#1.jpg"_s, u" lead.jpg"_s, u"two\nlines.jpg"_s}) {
        Write(name, "1x1");
    }
    const ScanOutcome intoFolder =
        ScanFolder(store_, u"directory: 1"_s, Folder(), 0, fixtures::TextContext(kNow));
    // Two of the four names fit a folder section, so the index ends at 2; a category also takes "
    // lead.jpg", giving 3 at 706.
    EXPECT_EQ(intoFolder.nextIndex, 2);
    // Each named with the catalogue's reason.
    auto names = [](const QStringList& skipped) {
        QStringList bare;
        for (const QString& entry : skipped) {
            bare << entry.section(u": "_s, 0, 0);
            // Each skipped entry reads "name: reason"; a length above name plus ": " proves that a
            // reason follows.
            EXPECT_GT(entry.size(), bare.last().size() + 2) << entry.toStdString();
        }
        return bare;
    };
    EXPECT_EQ(names(intoFolder.skippedNames), (QStringList{u" lead.jpg"_s, u"two\nlines.jpg"_s}));
    const ScanOutcome intoCategory =
        ScanFolder(store_, u"Mixed"_s, Folder(), 0, fixtures::TextContext(kNow));
    EXPECT_EQ(intoCategory.nextIndex, 3);
    EXPECT_EQ(names(intoCategory.skippedNames), QStringList{u"two\nlines.jpg"_s});

    // What was written loads back unchanged.
    ini::IniStore reloaded;
    // Saving and loading again must give the same entries, so '=' and '#' in values survive the
    // file form.
    reloaded.LoadFromBytes(store_.SaveToBytes().toStdString());
    EXPECT_EQ(reloaded.ReadSectionEntries(u"directory: 1"_s),
              store_.ReadSectionEntries(u"directory: 1"_s));
    EXPECT_EQ(reloaded.ReadSectionEntries(u"category: Mixed"_s),
              store_.ReadSectionEntries(u"category: Mixed"_s));
    // In the listing order '#' comes before 'a', so "#1.jpg" takes number 1 and "a=b.jpg" takes
    // number 2.
    EXPECT_EQ(reloaded.ReadString(u"directory: 1"_s, u"file "_s + kStamp + u" 1"_s), u"#1.jpg"_s);
    EXPECT_EQ(reloaded.ReadString(u"directory: 1"_s, u"file "_s + kStamp + u" 2"_s), u"a=b.jpg"_s);
}

TEST_F(FolderScan, ALinkCountsAsItsPictureAndSubfoldersAreNotEntered) {
    Write(u"real.bmp"_s, "8x9");
    ASSERT_TRUE(QFile::link(Path(u"real.bmp"_s), Path(u"link.jpg"_s)));
    ASSERT_TRUE(QFile::link(Folder(), Path(u"loop.jpg"_s)));
    ASSERT_TRUE(QDir(Folder()).mkdir(u"album.jpg"_s));
    Write(u"album.jpg/inner.jpg"_s, "1x1");
    EXPECT_TRUE(
        ScanFolder(store_, u"directory: 1"_s, Folder(), 0, fixtures::TextContext(kNow)).result);
    // link.jpg sorts before real.bmp and is recorded with its target's 8x9 and 3 bytes, while
    // loop.jpg and the album.jpg folder give nothing.
    EXPECT_EQ(store_.ReadSectionEntries(u"directory: 1"_s),
              Concat({Record(1, u"link.jpg"_s, u"8x9"_s, 3),
                      Record(2, u"real.bmp"_s, u"8x9"_s, 3),
                      {kFreshSummary}}));
}

// CompareFolder against a folder section that records a.jpg (1,535 bytes, 1 KB) and b.jpg
// (1,536 bytes, 2 KB) with the summary n2s3m0#.
struct ChangeCase {
    const char* name;
    // Runs after the section is written; it gets the fixture, its store and the folder path.
    std::function<void(FolderScan&, ini::IniStore&, const QString& folder)> change;
    // The state CompareFolder must then report.
    FolderState state;
};

// Parameterised over ChangeCase and reusing FolderScan's helpers and temporary folder.
class FolderChanges : public FolderScan, public testing::WithParamInterface<ChangeCase> {};

TEST_P(FolderChanges, CompareCountSizeAndNames) {
    Write(u"a.jpg"_s, QByteArray(1535, 'x'));
    Write(u"b.jpg"_s, QByteArray(1536, 'x'));
    Write(u"notes.txt"_s, "text");
    const QString section = u"directory: 1"_s;
    EXPECT_TRUE(store_.WriteString(section, u"file 1"_s, u"a.jpg"_s));
    EXPECT_TRUE(store_.WriteString(section, u"desc 1"_s, u"w1h1s1535t1#"_s));
    EXPECT_TRUE(store_.WriteString(section, u"file 2"_s, u"b.jpg"_s));
    EXPECT_TRUE(store_.WriteString(section, u"desc 2"_s, u"w1h1s1536t1#"_s));
    // The summary n2s3m0# matches the disk: two pictures, with 1 KB and 2 KB giving 3 KB, while
    // notes.txt is not counted; so with no change the folder is Unchanged.
    EXPECT_TRUE(store_.WriteString(section, u"category description"_s, u"n2s3m0#"_s));
    GetParam().change(*this, store_, Folder());
    EXPECT_EQ(CompareFolder(store_, section, Folder()), GetParam().state) << GetParam().name;
}

void Nothing(FolderScan&, ini::IniStore&, const QString&) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderChanges,
    testing::Values(ChangeCase{"as recorded", Nothing, FolderState::Unchanged},
                    ChangeCase{"fresh from a scan",
                               [](FolderScan&, ini::IniStore& store, const QString&) {
                                   // The summary reset to a fresh scan's n0s0m0# no longer matches
                                   // the two files on disk, so the folder counts as changed.
                                   EXPECT_TRUE(store.WriteString(
                                       u"directory: 1"_s, u"category description"_s, u"n0s0m0#"_s));
                               },
                               FolderState::Changed},
                    ChangeCase{"renamed in letter case",
                               [](FolderScan&, ini::IniStore&, const QString& folder) {
                                   // Only the letter case differs, yet the folder is Changed, so
                                   // names are compared case-sensitively.
                                   QFile::rename(folder + u"/b.jpg"_s, folder + u"/B.jpg"_s);
                               },
                               FolderState::Changed},
                    ChangeCase{"a picture added",
                               [](FolderScan&, ini::IniStore&, const QString& folder) {
                                   fixtures::WriteFile(folder + u"/c.bmp"_s, "1x1");
                               },
                               FolderState::Changed},
                    ChangeCase{"grown within the same kilobyte",
                               [](FolderScan&, ini::IniStore&, const QString& folder) {
                                   // 2,047 bytes rounds to 2 KB just as 1,536 did, so the total
                                   // stays 3 KB and the folder stays Unchanged.
                                   fixtures::WriteFile(folder + u"/b.jpg"_s, QByteArray(2047, 'x'));
                               },
                               FolderState::Unchanged},
                    ChangeCase{"grown by a kilobyte",
                               [](FolderScan&, ini::IniStore&, const QString& folder) {
                                   // 2,560 bytes is 2.5 KB and rounds up to 3 KB, so the total
                                   // becomes 4 KB and no longer matches s3.
                                   fixtures::WriteFile(folder + u"/b.jpg"_s, QByteArray(2560, 'x'));
                               },
                               FolderState::Changed},
                    ChangeCase{"a subfolder named like a picture",
                               [](FolderScan&, ini::IniStore&, const QString& folder) {
                                   // A folder named like a picture is no picture, so the count and
                                   // the total stay the same.
                                   QDir(folder).mkdir(u"z.jpg"_s);
                               },
                               FolderState::Unchanged},
                    // A folder that cannot be listed is not an empty one (a drive that is not
                    // mounted): never "changed", whatever the section records.
                    ChangeCase{"the folder gone",
                               [](FolderScan&, ini::IniStore&, const QString& folder) {
                                   QDir(folder).removeRecursively();
                               },
                               FolderState::Unreachable},
                    ChangeCase{"a file in the folder's place",
                               [](FolderScan&, ini::IniStore&, const QString& folder) {
                                   QDir(folder).removeRecursively();
                                   fixtures::WriteFile(folder, "not a folder");
                               },
                               FolderState::Unreachable},
                    ChangeCase{"a loop of links in the folder's place",
                               [](FolderScan&, ini::IniStore&, const QString& folder) {
                                   QDir(folder).removeRecursively();
                                   QFile::link(folder, folder);
                               },
                               FolderState::Unreachable},
                    ChangeCase{"emptied, still there",
                               [](FolderScan&, ini::IniStore&, const QString& folder) {
                                   // The folder is still listable but now holds no pictures, so
                                   // the two recorded ones differ from the disk: Changed, unlike
                                   // the gone cases.
                                   QFile::remove(folder + u"/a.jpg"_s);
                                   QFile::remove(folder + u"/b.jpg"_s);
                               },
                               FolderState::Changed},
                    ChangeCase{"the folder gone, recorded empty",
                               [](FolderScan&, ini::IniStore& store, const QString& folder) {
                                   // Even a section that records nothing, which an empty folder
                                   // would match, gives Unreachable when the folder cannot be
                                   // listed.
                                   QDir(folder).removeRecursively();
                                   store.EraseSection(u"directory: 1"_s);
                                   EXPECT_TRUE(store.WriteString(
                                       u"directory: 1"_s, u"category description"_s, u"n0s0m0#"_s));
                               },
                               FolderState::Unreachable}));

TEST_F(FolderScan, AddFolderReferenceMakesANewFolderSection) {
    Write(u"a.jpg"_s, "4x3");
    int nextFolderId = 7;
    EXPECT_TRUE(store_.WriteString(u"category: Sea"_s, u"directory 2"_s, u"2"_s));
    // The reference gets id 7 from nextFolderId, which is advanced to 8; the existing "directory
    // 2" stays first, and the trailing '/' is gone from the stored directory name.
    const ScanOutcome outcome = AddFolderReference(store_, u"Sea"_s, Folder() + u'/', 0,
                                                   nextFolderId, fixtures::TextContext(kNow));
    EXPECT_TRUE(outcome.result.ok);
    EXPECT_EQ(outcome.nextIndex, 1);
    EXPECT_EQ(nextFolderId, 8);
    EXPECT_EQ(store_.ReadSectionEntries(u"category: Sea"_s),
              (Entries{{u"directory 2"_s, u"2"_s}, {u"directory 7"_s, u"7"_s}}));
    // The summary holds what was recorded, so the first showing finds the folder unchanged.
    EXPECT_EQ(
        store_.ReadSectionEntries(u"directory: 7"_s),
        Concat({Record(1, u"a.jpg"_s, u"4x3"_s, 3),
                {{u"category description"_s, u"n1s0m0#"_s}, {u"directory name"_s, Folder()}}}));
    // The rewritten summary n1s0m0# (one picture of 3 bytes, which rounds to 0 KB) matches the
    // disk, so the folder is Unchanged straight away.
    EXPECT_EQ(CompareFolder(store_, u"directory: 7"_s, Folder()), FolderState::Unchanged);
}

TEST_F(FolderScan, AddFolderReferenceToANewCategoryWritesTheCategoryFirst) {
    Write(u"a.jpg"_s, "4x3");
    int nextFolderId = 1;
    ASSERT_TRUE(
        AddFolderReference(store_, u"Sea"_s, Folder(), 0, nextFolderId, fixtures::TextContext(kNow))
            .result.ok);
    // With no category section present, "category: Sea" is written before "directory: 1", so the
    // sections appear in that order.
    EXPECT_EQ(store_.ReadSections(), (QStringList{u"category: Sea"_s, u"directory: 1"_s}));
}

TEST_F(FolderScan, TakenIdsMoveTheNumberingOnInsteadOfReplacingRecords) {
    Write(u"a.jpg"_s, "1x1");
    Write(u"b.jpg"_s, "2x2");
    const ScanContext context = fixtures::TextContext(kNow);
    // A picture recorded in the same second with number 2 already stands in the category.
    ASSERT_TRUE(WritePictureRecord(store_, u"Family"_s, 1, u"/x.jpg"_s, QSize(5, 5), 9, context));
    const ScanOutcome outcome = ScanFolder(store_, u"Family"_s, Folder(), 0, context);
    EXPECT_EQ(outcome.recorded, 2);
    EXPECT_EQ(outcome.nextIndex, 3);
    EXPECT_EQ(store_.ReadString(u"category: Family"_s, u"file "_s + kStamp + u" 1"_s),
              Path(u"a.jpg"_s));
    EXPECT_EQ(store_.ReadString(u"category: Family"_s, u"file "_s + kStamp + u" 2"_s), u"/x.jpg"_s);
    EXPECT_EQ(store_.ReadString(u"category: Family"_s, u"file "_s + kStamp + u" 3"_s),
              Path(u"b.jpg"_s));
    // The same picture written twice at one position gives two records.
    const WrittenRecord again =
        WritePictureRecord(store_, u"Family"_s, 0, u"/y.jpg"_s, QSize(5, 5), 9, context);
    // Position 0 would give 1, but 1, 2 and 3 are taken, so this record becomes number 4 instead
    // of replacing one.
    EXPECT_EQ(again.number, 4);
    EXPECT_EQ(PictureIds(store_, u"Family"_s).size(), 4);
}

TEST_F(FolderScan, AStopRequestKeepsTheRecordsWrittenBeforeIt) {
    Write(u"a.jpg"_s, "1x1");
    Write(u"b.jpg"_s, "2x2");
    Write(u"c.jpg"_s, "3x3");
    ScanContext context = fixtures::TextContext(kNow);
    int asked = 0;
    // Answers true from its third call on; the records written before the stop stay, and the fresh
    // summary still closes the section.
    context.stopRequested = [&asked] { return ++asked > 2; };
    const ScanOutcome outcome = ScanFolder(store_, u"directory: 1"_s, Folder(), 0, context);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.recorded, 2);
    EXPECT_EQ(store_.ReadSectionEntries(u"directory: 1"_s),
              Concat({Record(1, u"a.jpg"_s, u"1x1"_s, 3),
                      Record(2, u"b.jpg"_s, u"2x2"_s, 3),
                      {kFreshSummary}}));
}

TEST_F(FolderScan, AddFolderReferenceRefusesAPathTheCatalogueCannotHold) {
    // A path with a line break, or an empty one, cannot be stored as a directory name; the call
    // must fail with a message and leave the store, the index and nextFolderId as they were.
    for (const QString& path : {u"/tmp/two\nlines"_s, QString()}) {
        int nextFolderId = 3;
        const ScanOutcome outcome = AddFolderReference(store_, u"Sea"_s, path, 5, nextFolderId,
                                                       fixtures::TextContext(kNow));
        EXPECT_FALSE(outcome.result.ok);
        EXPECT_FALSE(outcome.result.error.isEmpty());
        EXPECT_EQ(outcome.nextIndex, 5);
        EXPECT_EQ(nextFolderId, 3);
        EXPECT_TRUE(store_.ReadSections().isEmpty());
    }
}

}  // namespace
}  // namespace vorkel::catalogue
