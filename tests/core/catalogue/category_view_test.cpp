#include "core/catalogue/category_view.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "scan_fixtures.h"

namespace vorkel::catalogue {
namespace {

using namespace Qt::Literals::StringLiterals;

const QDateTime kNow(QDate(2004, 2, 29), QTime(16, 9, 31));
const QString kStamp = u"29.02.2004 16:09:31"_s;

class ShowingACategory : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        store_.SetFileName(dir_.filePath(u"main.wpi"_s));
    }
    // A folder below the temporary folder holding files "name" with the text "WxH".
    QString MakeFolder(const QString& name, const QStringList& files) {
        const QString folder = dir_.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const QString& file : files) {
            fixtures::WriteFile(folder + u'/' + file, "10x20");
        }
        return folder;
    }
    // A Monitoring category whose folder sections have never been shown.
    void MonitorFolders(const QString& category, const QStringList& folders) {
        int id = 1;
        for (const QString& folder : folders) {
            const QString n = QString::number(id++);
            EXPECT_TRUE(store_.WriteString(u"category: "_s + category, u"directory "_s + n, n));
            EXPECT_TRUE(
                store_.WriteString(u"directory: "_s + n, u"category description"_s, u"n0s0m0#"_s));
            EXPECT_TRUE(store_.WriteString(u"directory: "_s + n, u"directory name"_s, folder));
        }
        EXPECT_TRUE(store_.WriteString(u"category: "_s + category, u"category description"_s,
                                       u"n0s0m1#"_s));
    }
    ScanContext Context() { return fixtures::TextContext(kNow, &progress_); }

    QTemporaryDir dir_;
    ini::IniStore store_;
    fixtures::RecordingProgress progress_;
};

// An empty Listed category shows nothing; figures left from pictures since removed are rewritten
// as empty and saved, an empty summary is left as it is, unsaved.
TEST_F(ShowingACategory, ListedWithOnlyItsSummaryShowsNothingAndItsSummaryReadsEmpty) {
    const struct {
        const char* what;
        QString summary;
        bool saved;
    } cases[] = {
        {"already empty", u"n0s0m0#"_s, false},
        {"figures of removed pictures", u"n1s7m0#"_s, true},
        {"the older form without a type", u"n4s9#"_s, true},
    };
    for (const auto& c : cases) {
        (void)QFile::remove(store_.FileName());
        EXPECT_TRUE(store_.WriteString(u"category: Empty"_s, u"category description"_s, c.summary));
        const CategoryView view = ShowCategory(store_, u"Empty"_s, Context());
        EXPECT_TRUE(view.rows.empty()) << c.what;
        EXPECT_EQ(view.shownCount, 0) << c.what;
        EXPECT_EQ(view.shownSizeKB, 0) << c.what;
        EXPECT_EQ(view.currentType, 0) << c.what;
        EXPECT_EQ(store_.ReadString(u"category: Empty"_s, u"category description"_s), u"n0s0m0#"_s)
            << c.what;
        EXPECT_EQ(QFile::exists(store_.FileName()), c.saved) << c.what;
    }
}

TEST_F(ShowingACategory, AMissingCategoryShowsNothing) {
    const CategoryView view = ShowCategory(store_, u"Nowhere"_s, Context());
    EXPECT_TRUE(view.rows.empty());
    EXPECT_TRUE(store_.ReadSections().isEmpty());
}

TEST_F(ShowingACategory, ListedRowsTruncateTheSizeColumnAndRoundTheTotals) {
    const QString s = u"category: Family"_s;
    EXPECT_TRUE(store_.WriteString(s, u"category description"_s, u"n0s0m0#"_s));
    EXPECT_TRUE(store_.WriteString(s, u"file T 1"_s, u"/pics/photo.final.JPG"_s));
    EXPECT_TRUE(store_.WriteString(s, u"desc T 1"_s, u"w640h480s1535tT#"_s));
    EXPECT_TRUE(store_.WriteString(s, u"file T 2"_s, u"/pics/b.bmp"_s));
    EXPECT_TRUE(store_.WriteString(s, u"desc T 2"_s, u"w1h2s1024tT#"_s));
    EXPECT_TRUE(store_.WriteString(s, u"file T 3"_s, u"/pics/README"_s));
    EXPECT_TRUE(store_.WriteString(s, u"desc T 3"_s, u"w3h4s1600tT#"_s));
    EXPECT_TRUE(store_.WriteString(s, u"file T 4"_s, u"/pics/lost.wmf"_s));
    const CategoryView view = ShowCategory(store_, u"Family"_s, Context());
    ASSERT_EQ(view.rows.size(), 4u);
    const PictureRow& first = view.rows[0];
    EXPECT_EQ(first.caption, u"photo.final"_s);
    EXPECT_EQ(first.type, u"JPG"_s);
    EXPECT_EQ(first.size, u"1K"_s);
    EXPECT_EQ(first.width, u"640"_s);
    EXPECT_EQ(first.height, u"480"_s);
    EXPECT_EQ(first.dateTime, u"T"_s);
    EXPECT_EQ(first.fullPath, u"/pics/photo.final.JPG"_s);
    EXPECT_EQ(first.pictureId, u"T 1"_s);
    EXPECT_EQ(first.folderId, u" "_s);
    EXPECT_TRUE(first.hasDescription);
    EXPECT_EQ(view.rows[1].size, u"1K"_s);
    EXPECT_EQ(view.rows[2].caption, u"README"_s);
    EXPECT_EQ(view.rows[2].type, QString());
    EXPECT_EQ(view.rows[2].size, u"1K"_s);
    // A record without a description: only the type and a blank size.
    const PictureRow& bare = view.rows[3];
    EXPECT_FALSE(bare.hasDescription);
    EXPECT_EQ(bare.caption, u"lost"_s);
    EXPECT_EQ(bare.type, u"wmf"_s);
    EXPECT_EQ(bare.size, u" "_s);
    EXPECT_EQ(bare.dateTime, QString());
    EXPECT_TRUE(bare.fullPath.endsWith(u"lost.wmf"_s));  // kept for the window's roles
    EXPECT_FALSE(bare.pictureId.isEmpty());
    // 1,535 B adds 1 KB, 1,024 B adds 1 KB, 1,600 B adds 2 KB.
    EXPECT_EQ(view.shownCount, 4);
    EXPECT_EQ(view.shownSizeKB, 4);
    EXPECT_EQ(store_.ReadString(s, u"category description"_s), u"n4s4m0#"_s);
    EXPECT_TRUE(view.saved.ok);
    ini::IniStore saved(store_.FileName());
    EXPECT_EQ(saved.SaveToBytes(), store_.SaveToBytes());
    // The maximum leaves out the summary; every key is a step.
    EXPECT_EQ(progress_.bars, std::vector<std::string>{"7/8"});
}

// Collects what a showing hands to its sink.
class CollectingSink : public PictureSink {
  public:
    void Reserve(std::size_t) override {}
    void Add(const ShownPicture& picture) override {
        lines << picture.fullPath + u'|' + picture.pictureId + u'|' + picture.folderId + u'|' +
                     (picture.description ? picture.description->width : u"-"_s) + u'|' +
                     QString::number(picture.bytes);
    }
    QStringList lines;
};

TEST_F(ShowingACategory, AHandEditedFileFindsEachDescriptionAsAKeyLookupWould) {
    // Windows-1252 bytes in an id, its description key in UTF-8 and other letter case, a key
    // that only looks like a picture key, and a record without description.
    store_.LoadFromBytes(
        "[category: Old]\r\ncategory description=n0s0m0#\r\n"
        "file \xE9t\xE9 1=/pics/\xE9t\xE9.jpg\r\nDESC \xC3\x89T\xC3\x89 1=w5h6s2048tT#\r\n"
        "File 2=/pics/no.jpg\r\nfile 3=/pics/bare.png\r\n");
    const CategoryView view = ShowCategory(store_, u"Old"_s, Context());
    ASSERT_EQ(view.rows.size(), 2u);
    EXPECT_EQ(view.rows[0].pictureId, u"été 1"_s);
    EXPECT_EQ(view.rows[0].fullPath, u"/pics/été.jpg"_s);
    EXPECT_EQ(view.rows[0].width, u"5"_s);
    EXPECT_EQ(view.rows[0].size, u"2K"_s);
    EXPECT_FALSE(view.rows[1].hasDescription);
    EXPECT_EQ(view.shownSizeKB, 2);

    // The same showing into a sink: the same pictures, and the view's rows stay empty.
    CollectingSink sink;
    const CategoryView sunk = ShowCategory(store_, u"Old"_s, Context(), sink);
    EXPECT_TRUE(sunk.rows.empty());
    EXPECT_EQ(sunk.shownCount, 2);
    EXPECT_EQ(sunk.shownSizeKB, 2);
    EXPECT_EQ(sink.lines,
              (QStringList{u"/pics/été.jpg|été 1| |5|2048"_s, u"/pics/bare.png|3| |-|0"_s}));
}

TEST_F(ShowingACategory, MonitoringRescansChangedFoldersAndSumsThem) {
    const QString one = MakeFolder(u"one"_s, {u"a.jpg"_s, u"b.jpg"_s});
    const QString two = MakeFolder(u"two"_s, {u"c.jpg"_s, u"d.bmp"_s, u"e.wmf"_s, u"f.txt"_s});
    MonitorFolders(u"Sea"_s, {one, two});
    const CategoryView view = ShowCategory(store_, u"Sea"_s, Context());
    EXPECT_EQ(view.currentType, 1);
    ASSERT_EQ(view.rows.size(), 5u);
    EXPECT_EQ(view.rows[0].fullPath, one + u"/a.jpg"_s);
    EXPECT_EQ(view.rows[0].folderId, u"1"_s);
    EXPECT_EQ(view.rows[0].pictureId, kStamp + u" 1"_s);
    EXPECT_EQ(view.rows[4].fullPath, two + u"/e.wmf"_s);
    EXPECT_EQ(view.rows[4].folderId, u"2"_s);
    EXPECT_EQ(view.shownCount, 5);
    EXPECT_EQ(view.shownSizeKB, 0);
    EXPECT_EQ(store_.ReadString(u"directory: 1"_s, u"category description"_s), u"n2s0m0#"_s);
    EXPECT_EQ(store_.ReadString(u"directory: 2"_s, u"category description"_s), u"n3s0m0#"_s);
    EXPECT_EQ(store_.ReadString(u"category: Sea"_s, u"category description"_s), u"n5s0m1#"_s);
    // Rescanned folder sections move to the end, "directory name" after the summary.
    EXPECT_EQ(store_.ReadSections(),
              (QStringList{u"category: Sea"_s, u"directory: 1"_s, u"directory: 2"_s}));
    EXPECT_EQ(store_.ReadSection(u"directory: 1"_s).last(), u"directory name"_s);
    // Two scans with bars of their own (their entries and the two dots), inside the showing's
    // bar, whose maximum counted the keys before the rescans (none) and which steps once per key
    // listed afterwards.
    EXPECT_EQ(progress_.bars, (std::vector<std::string>{"4/4", "6/6", "0/14"}));
    EXPECT_TRUE(view.saved.ok);
}

TEST_F(ShowingACategory, ASecondShowingDoesNotRescan) {
    // A name the catalogue cannot hold is left out of the scan and of the comparison alike.
    const QString one = MakeFolder(u"one"_s, {u"a.jpg"_s, u"b.jpg"_s, u" lead.jpg"_s});
    MonitorFolders(u"Sea"_s, {one});
    const QStringList skipped = ShowCategory(store_, u"Sea"_s, Context()).skippedNames;
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_TRUE(skipped[0].startsWith(u" lead.jpg: "_s)) << skipped[0].toStdString();
    const QByteArray first = store_.SaveToBytes();
    progress_.bars.clear();
    const CategoryView again = ShowCategory(store_, u"Sea"_s, Context());
    EXPECT_EQ(store_.SaveToBytes(), first);
    EXPECT_EQ(again.rows.size(), 2u);
    // The maximum leaves out "directory name" and the summary; every key is a step.
    EXPECT_EQ(progress_.bars, std::vector<std::string>{"4/6"});
}

TEST_F(ShowingACategory, AFileThatDoesNotLoadLeavesTheFolderUnchangedAndRescansKeepIds) {
    const QString one = MakeFolder(u"one"_s, {u"a.jpg"_s});
    fixtures::WriteFile(one + u"/broken.jpg"_s, "not a picture");
    MonitorFolders(u"Sea"_s, {one});
    ASSERT_EQ(ShowCategory(store_, u"Sea"_s, Context()).rows.size(), 1u);
    const QByteArray first = store_.SaveToBytes();

    // Shown again later: nothing was rescanned, so nothing was re-dated.
    const QDateTime later = kNow.addDays(1);
    EXPECT_EQ(ShowCategory(store_, u"Sea"_s, fixtures::TextContext(later)).rows.size(), 1u);
    EXPECT_EQ(store_.SaveToBytes(), first);

    // A new picture makes the folder change: the old record keeps its id, the new one is new.
    fixtures::WriteFile(one + u"/b.jpg"_s, "30x40");
    const CategoryView view = ShowCategory(store_, u"Sea"_s, fixtures::TextContext(later));
    ASSERT_EQ(view.rows.size(), 2u);
    EXPECT_EQ(view.rows[0].pictureId, kStamp + u" 1"_s);
    // Numbered on after the kept record.
    EXPECT_EQ(view.rows[1].pictureId, u"01.03.2004 16:09:31 2"_s);

    // The broken file changed (repaired, here): the folder is looked at again and it is recorded.
    ASSERT_TRUE(QFile::remove(one + u"/broken.jpg"_s));
    fixtures::WriteFile(one + u"/broken.jpg"_s, "50x60");
    const CategoryView repaired = ShowCategory(store_, u"Sea"_s, fixtures::TextContext(later));
    ASSERT_EQ(repaired.rows.size(), 3u);
    // Recorded in the same second as b.jpg, under a number of its own.
    EXPECT_EQ(repaired.rows[1].pictureId, u"01.03.2004 16:09:31 2"_s);
    EXPECT_EQ(repaired.rows[2].pictureId, u"01.03.2004 16:09:31 3"_s);
}

TEST_F(ShowingACategory, FilesOfTwoGibibytesAndMoreKeepTheirSize) {
    const QString one = MakeFolder(u"one"_s, {});
    const QString big = one + u"/big.bmp"_s;
    fixtures::WriteFile(big, "1x1");
    QFile file(big);
    ASSERT_TRUE(file.resize(3 * (qint64(1) << 30)));  // sparse: no space is used
    MonitorFolders(u"Sea"_s, {one});
    const CategoryView view = ShowCategory(store_, u"Sea"_s, Context());
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].size, u"3145728K"_s);
    EXPECT_EQ(view.shownSizeKB, 3145728);
    EXPECT_EQ(store_.ReadString(u"directory: 1"_s, u"category description"_s), u"n1s3145728m0#"_s);
    const QByteArray shown = store_.SaveToBytes();
    ShowCategory(store_, u"Sea"_s, Context());
    EXPECT_EQ(store_.SaveToBytes(), shown) << "compared as changed";
}

// A drive that is not mounted, a folder renamed, replaced by a file or a loop of links: the
// folder's records, their ids and dates of addition stay as they were, the folder is named as
// not reachable, and once it is back nothing is recorded anew.
TEST_F(ShowingACategory, AnUnreachableFolderKeepsItsRecordsUntilItIsBack) {
    struct Away {
        const char* what;
        std::function<void(const QString& folder, const QString& aside)> take;
    };
    const std::vector<Away> ways = {
        {"renamed (a drive not mounted)",
         [](const QString& folder, const QString& aside) { QDir().rename(folder, aside); }},
        {"a file in its place",
         [](const QString& folder, const QString& aside) {
             QDir().rename(folder, aside);
             fixtures::WriteFile(folder, "not a folder");
         }},
        {"a loop of links in its place",
         [](const QString& folder, const QString& aside) {
             QDir().rename(folder, aside);
             QFile::link(folder, folder);
         }},
    };
    for (const Away& way : ways) {
        SCOPED_TRACE(way.what);
        store_.EraseSection(u"category: Sea"_s);
        store_.EraseSection(u"directory: 1"_s);
        const QString one = MakeFolder(u"one"_s, {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s});
        MonitorFolders(u"Sea"_s, {one});
        const CategoryView first = ShowCategory(store_, u"Sea"_s, Context());
        ASSERT_EQ(first.rows.size(), 3u);
        const auto section = store_.ReadSectionEntries(u"directory: 1"_s);
        const QString summary = store_.ReadString(u"category: Sea"_s, u"category description"_s);

        const QString aside = dir_.filePath(u"aside"_s);
        way.take(one, aside);
        const CategoryView away =
            ShowCategory(store_, u"Sea"_s, fixtures::TextContext(kNow.addDays(1)));
        EXPECT_EQ(store_.ReadSectionEntries(u"directory: 1"_s), section);
        EXPECT_EQ(store_.ReadString(u"category: Sea"_s, u"category description"_s), summary);
        ASSERT_EQ(away.rows.size(), 3u);
        EXPECT_EQ(away.rows[0].pictureId, first.rows[0].pictureId);
        ASSERT_EQ(away.unreachableFolders.size(), 1);
        EXPECT_TRUE(away.unreachableFolders[0].startsWith(one))
            << away.unreachableFolders[0].toStdString();
        const std::vector<FolderRow> folders = ListMonitoredFolders(store_, u"Sea"_s);
        ASSERT_EQ(folders.size(), 1u);
        EXPECT_FALSE(folders[0].unreachable.isEmpty());
        EXPECT_EQ(folders[0].amount, u"3"_s);

        // Back again: the same records, nothing rescanned or re-dated.
        QFile::remove(one);
        ASSERT_TRUE(QDir().rename(aside, one));
        const CategoryView back =
            ShowCategory(store_, u"Sea"_s, fixtures::TextContext(kNow.addDays(2)));
        EXPECT_TRUE(back.unreachableFolders.isEmpty());
        EXPECT_EQ(store_.ReadSectionEntries(u"directory: 1"_s), section);
        ASSERT_EQ(back.rows.size(), 3u);
        EXPECT_EQ(back.rows[2].pictureId, first.rows[2].pictureId);
        EXPECT_TRUE(ListMonitoredFolders(store_, u"Sea"_s)[0].unreachable.isEmpty());
        ASSERT_TRUE(QDir(one).removeRecursively());
    }
}

// A folder that is there and really empty still empties its section.
TEST_F(ShowingACategory, AnEmptiedFolderEmptiesItsSection) {
    const QString one = MakeFolder(u"one"_s, {u"a.jpg"_s});
    MonitorFolders(u"Sea"_s, {one});
    ShowCategory(store_, u"Sea"_s, Context());
    ASSERT_TRUE(QFile::remove(one + u"/a.jpg"_s));
    const CategoryView view = ShowCategory(store_, u"Sea"_s, Context());
    EXPECT_TRUE(view.rows.empty());
    EXPECT_TRUE(view.unreachableFolders.isEmpty());
    EXPECT_EQ(store_.ReadSectionEntries(u"directory: 1"_s),
              (std::vector<std::pair<QString, QString>>{{u"category description"_s, u"n0s0m0#"_s},
                                                        {u"directory name"_s, one}}));
    EXPECT_EQ(store_.ReadString(u"category: Sea"_s, u"directory 1"_s), u"1"_s);
    EXPECT_EQ(store_.ReadString(u"category: Sea"_s, u"category description"_s), u"n0s0m1#"_s);
}

TEST_F(ShowingACategory, HandEditedReferencesWithoutAFolderArePassedOver) {
    const QString one = MakeFolder(u"one"_s, {u"a.jpg"_s});
    MonitorFolders(u"Sea"_s, {one});
    // An empty "directory name", a reference without an id, one naming no section.
    EXPECT_TRUE(store_.WriteString(u"directory: 1"_s, u"directory name"_s, QString()));
    EXPECT_TRUE(store_.WriteString(u"directory: 1"_s, u"file X 1"_s, u"kept.jpg"_s));
    EXPECT_TRUE(store_.WriteString(u"category: Sea"_s, u"directory 5"_s, QString()));
    EXPECT_TRUE(store_.WriteString(u"category: Sea"_s, u"directory 9"_s, u"9"_s));
    const CategoryView view = ShowCategory(store_, u"Sea"_s, Context());
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(store_.ReadString(u"directory: 1"_s, u"file X 1"_s), u"kept.jpg"_s);
    EXPECT_FALSE(store_.SectionExists(u"directory: 9"_s));
}

TEST_F(ShowingACategory, MonitoredFolderRowsFollowTheReferences) {
    const QString one = MakeFolder(u"one"_s, {u"a.jpg"_s, u"b.jpg"_s});
    const QString two = MakeFolder(u"two"_s, {});
    MonitorFolders(u"Sea"_s, {one, two});
    ShowCategory(store_, u"Sea"_s, Context());
    const std::vector<FolderRow> rows = ListMonitoredFolders(store_, u"Sea"_s);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].path, one);
    EXPECT_EQ(rows[0].amount, u"2"_s);
    EXPECT_EQ(rows[0].totalSize, u"0K"_s);
    EXPECT_EQ(rows[0].folderId, u"1"_s);
    EXPECT_EQ(rows[1].path, two);
    EXPECT_EQ(rows[1].amount, u"0"_s);
    EXPECT_TRUE(ListMonitoredFolders(store_, u"Nowhere"_s).empty());
}

}  // namespace
}  // namespace vorkel::catalogue
