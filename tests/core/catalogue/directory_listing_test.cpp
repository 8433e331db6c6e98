/*
 * Exercises ListPictureFiles and FolderUnreachable on files made in a temporary folder. A listing
 * holds the picture entries with name and byte size in a fixed sort order, an entryCount of every
 * folder entry including "." and "..", reasons for names it left out, and an unreachable message
 * when the folder itself cannot be listed. Names flattens the entries so that a whole listing can
 * be compared as one vector.
 */
#include "core/catalogue/directory_listing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "scan_fixtures.h"

namespace vorkel::catalogue {
namespace {

using namespace Qt::Literals::StringLiterals;

std::vector<QString> Names(const PictureListing& listing) {
    std::vector<QString> names;
    for (const PictureFileEntry& entry : listing.pictures) {
        names.push_back(entry.name);
    }
    return names;
}

class DirectoryListing : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Most tests here only need the file to exist, so the content defaults to a short text.
    void Write(const QString& name, const QByteArray& content = "1x1") {
        fixtures::WriteFile(Path(name), content);
    }
    QTemporaryDir dir_;
};

// Case is ignored first (a, b/B, C), and only the tie between "B.jpg" and "b.jpg" is broken
// case-sensitively, upper case first; notes.txt is not a picture, so it is missing from the names
// but still counted.
TEST_F(DirectoryListing, SortsWithoutRegardToCaseThenCaseSensitively) {
    for (const char* name : {"b.jpg", "B.jpg", "a.JPG", "C.bmp", "notes.txt"}) {
        Write(QString::fromUtf8(name));
    }
    const PictureListing listing = ListPictureFiles(dir_.path());
    EXPECT_EQ(Names(listing),
              (std::vector<QString>{u"a.JPG"_s, u"B.jpg"_s, u"b.jpg"_s, u"C.bmp"_s}));
    // Five files plus "." and "..".
    EXPECT_EQ(listing.entryCount, 7);
}

TEST_F(DirectoryListing, ReportsSizesInBytes) {
    Write(u"big.bmp"_s, QByteArray(1536, 'x'));
    const PictureListing listing = ListPictureFiles(dir_.path());
    ASSERT_EQ(listing.pictures.size(), 1u);
    EXPECT_EQ(listing.pictures[0].size, 1536);
}

// Four names in the folder plus the two dots make entryCount 6, although only real.jpg and the
// link to it resolve to a file; link.jpg reports the 100 bytes of its target.
TEST_F(DirectoryListing, LinksCountAsWhatTheyPointTo) {
    Write(u"real.jpg"_s, QByteArray(100, 'x'));
    ASSERT_TRUE(QFile::link(Path(u"real.jpg"_s), Path(u"link.jpg"_s)));
    ASSERT_TRUE(QFile::link(Path(u"gone.jpg"_s), Path(u"dangling.jpg"_s)));
    // A link to its own folder, named like a picture: never followed into.
    ASSERT_TRUE(QFile::link(dir_.path(), Path(u"loop.jpg"_s)));
    const PictureListing listing = ListPictureFiles(dir_.path());
    EXPECT_EQ(Names(listing), (std::vector<QString>{u"link.jpg"_s, u"real.jpg"_s}));
    EXPECT_EQ(listing.pictures[0].size, 100);
    EXPECT_EQ(listing.entryCount, 6);
}

TEST_F(DirectoryListing, LeavesOutFoldersAndOtherNonFilesNamedLikePictures) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(u"album.jpg"_s));
    Write(u"album.jpg/inside.jpg"_s);
    // mkfifo makes a named pipe whose name ends in .bmp but which is no regular file; the file
    // inside album.jpg must not appear either, because subfolders are not entered.
    ASSERT_EQ(mkfifo(QFile::encodeName(Path(u"pipe.bmp"_s)).constData(), 0600), 0);
    Write(u"x.wmf"_s);
    EXPECT_EQ(Names(ListPictureFiles(dir_.path())), (std::vector<QString>{u"x.wmf"_s}));
}

// A leading space, '=', '#', non-ASCII letters and a line break are all legal in file names, and
// the listing keeps all five; folder_scan_test shows which of them a catalogue section can hold.
TEST_F(DirectoryListing, KeepsAwkwardButValidNames) {
    for (const char16_t* name :
         {u" lead.jpg", u"a=b.jpg", u"#1.jpg", u"Größe.jpg", u"line\nbreak.jpg"}) {
        Write(QString::fromUtf16(name));
    }
    EXPECT_EQ(ListPictureFiles(dir_.path()).pictures.size(), 5u);
}

TEST_F(DirectoryListing, LeavesOutNamesNotValidInTheFileSystemEncoding) {
    // The name is built as raw bytes and created with POSIX open, because a 0xFF byte can never
    // occur in valid UTF-8.
    const QByteArray raw = QFile::encodeName(dir_.path()) + "/bad\xff.jpg";
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const PictureListing listing = ListPictureFiles(dir_.path());
    EXPECT_TRUE(listing.pictures.empty());
    // Left out with the reason, not without a word.
    ASSERT_EQ(listing.leftOut.size(), 1);
    EXPECT_TRUE(listing.leftOut[0].contains(u"not UTF-8"_s)) << listing.leftOut[0].toStdString();
}

// A folder that cannot be listed is unreachable, with why; an empty one is simply empty.
TEST_F(DirectoryListing, AFolderThatCannotBeListedSaysWhy) {
    const QString file = dir_.filePath(u"plain"_s);
    Write(u"plain"_s);
    const QString loop = dir_.filePath(u"loop"_s);
    // A link that points at itself can never be resolved; opening it fails with too many levels of
    // links, the third expected message.
    ASSERT_TRUE(QFile::link(loop, loop));
    const struct {
        QString folder;
        const char* says;
    } cases[] = {
        {u"/nonexistent/vorkel/folder"_s, "No such file or directory"},
        {file, "is not a folder"},
        {loop, "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        const PictureListing listing = ListPictureFiles(c.folder);
        EXPECT_TRUE(listing.pictures.empty());
        EXPECT_EQ(listing.entryCount, 0);
        // The message starts with the folder path, and FolderUnreachable must return exactly the
        // same text as the listing, so either one can be used to report the folder.
        EXPECT_TRUE(listing.unreachable.startsWith(c.folder)) << listing.unreachable.toStdString();
        EXPECT_TRUE(listing.unreachable.contains(QString::fromLatin1(c.says)))
            << listing.unreachable.toStdString();
        EXPECT_EQ(FolderUnreachable(c.folder), listing.unreachable);
    }
    // An empty folder is listable, so its unreachable text stays empty; this keeps an empty folder
    // apart from a missing one.
    const QString empty = dir_.filePath(u"empty"_s);
    ASSERT_TRUE(QDir().mkdir(empty));
    EXPECT_TRUE(ListPictureFiles(empty).unreachable.isEmpty());
    EXPECT_TRUE(FolderUnreachable(empty).isEmpty());
}

}  // namespace
}  // namespace vorkel::catalogue
