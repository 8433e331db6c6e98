/*
 * Tests WriteFileAtomically, AtomicFileWriter and RemoveStaleTemporaryFiles against real files in
 * temporary folders. Most failure tests first write an old file, then provoke a failure: a plain
 * file blocking a folder, a full tmpfs, a file-size limit, a read-only mode, a folder or pipe in
 * the file's place, or a writer killed before it commits. They then check that the old bytes
 * survive and, in most cases, that no extra entry is left in the folder. The success tests check
 * nested folder creation, replacement in place, and that permissions and symbolic links are kept.
 * Each call returns an IoResult whose ok flag and error text the tests match against system
 * messages and the path.
 */
#include "core/common/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "small_file_system.h"

namespace vorkel {
namespace {

// An unreadable or missing file reads as an empty array, so a lost file shows up as a content
// mismatch rather than a failure inside this helper.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(WriteFileAtomically, CreatesMissingFoldersAndWritesTheBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/c/file.bin"));
    // The explicit length of 14 keeps the embedded NUL and the "three" after it (8 + 1 + 5 bytes).
    // Without it the array would end at "two". The "\r\n" checks that no newline translation
    // happens.
    const QByteArray data("one\r\ntwo\0three", 14);
    ASSERT_TRUE(WriteFileAtomically(path, data));
    EXPECT_EQ(ReadAll(path), data);
}

TEST(WriteFileAtomically, ReplacesTheOldFileAndLeavesNoTemporaryFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    // The first contents are longer than the second, so a writer that overwrote in place without
    // truncating would leave a tail after "new" and fail the check below.
    ASSERT_TRUE(WriteFileAtomically(path, "old contents that are longer"));
    ASSERT_TRUE(WriteFileAtomically(path, "new"));
    EXPECT_EQ(ReadAll(path), QByteArray("new"));
    // Exactly one listed entry means the replacement left nothing else beside the file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file.txt")});
}

TEST(WriteFileAtomically, FailureKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    // A plain file where the folder should be makes the folder impossible to create.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    // Writing the blocker as a regular file makes "blocker" unusable as a folder for the nested
    // path that follows.
    ASSERT_TRUE(WriteFileAtomically(blocker, "x"));
    const IoResult result = WriteFileAtomically(blocker + QStringLiteral("/inner/file"), "data");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    // The failed call must not touch the existing file that blocked it.
    EXPECT_EQ(ReadAll(blocker), QByteArray("x"));
}

// Hidden and System are included so that dot-named temporary files and special files such as pipes
// also appear in the listing.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

TEST(WriteFileAtomically, FullDiskKeepsTheOldFileAndGivesTheSystemsReason) {
    // A 64 KB tmpfs. The test is skipped when it cannot be mounted, for example without root.
    test_support::SmallFileSystem disk(64);
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small file system to fill: " << disk.WhyNot().toStdString();
    }
    const QString path = disk.FilePath(QStringLiteral("main.wpi"));
    // The old file is written before Fill, so it already holds its blocks when the disk becomes
    // full.
    const QByteArray old(9677, 'o');
    ASSERT_TRUE(WriteFileAtomically(path, old));
    ASSERT_TRUE(disk.Fill());

    // Small enough to sit in a write buffer: a buffered writer would only fail at the rename.
    for (const qsizetype size : {qsizetype{100}, qsizetype{4096}, qsizetype{271823}}) {
        // The sizes run from below one block to 271823 bytes, which is more than the whole 64 KB
        // disk, and every one must fail with ENOSPC's message.
        const IoResult result = WriteFileAtomically(path, QByteArray(size, 'n'));
        EXPECT_FALSE(result.ok) << size;
        EXPECT_TRUE(result.error.contains(QStringLiteral("No space left on device")))
            << result.error.toStdString();
        EXPECT_EQ(ReadAll(path), old) << size;
        // Only the filler and the old file may remain after each failed size, so no temporary file
        // is left behind on the full disk.
        EXPECT_EQ(Entries(QFileInfo(path).absolutePath()),
                  (QStringList{QStringLiteral("filler"), QStringLiteral("main.wpi")}));
    }

    // Removing the filler gives the space back, and the next write then succeeds. This shows the
    // failures came from the lack of space only.
    disk.Free();
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray(4096, 'n')));
    EXPECT_EQ(ReadAll(path), QByteArray(4096, 'n'));
}

// A file-size limit makes write() fail without root: the same path as a full disk.
TEST(WriteFileAtomically, FailedWriteIsNeverRenamedOverTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parameters.wpi"));
    ASSERT_TRUE(WriteFileAtomically(path, "old"));

    // The current limit is saved so that it can be put back right after the one call under test.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring it
    // makes write() fail with EFBIG ("File too large") instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // A 1000-byte limit against a 5000-byte write makes the write fail partway through.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const IoResult result = WriteFileAtomically(path, QByteArray(5000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The handler is restored after the limit, so the signal cannot arrive with its default action
    // while the small limit is still in force.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("File too large")))
        << result.error.toStdString();
    // The error text must also name the file it is about.
    EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("parameters.wpi")});
}

TEST(WriteFileAtomically, KeepsPermissionsAndSymbolicLinks) {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.wpi"));
    const QString link = dir.filePath(QStringLiteral("link.wpi"));
    ASSERT_TRUE(WriteFileAtomically(real, "old"));
    // Mode 0640 is set on the real file before the link exists, so the later check shows the
    // replacement kept it.
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, link));

    // The write goes through the link. The link must stay a link and the real file must take the
    // new bytes.
    ASSERT_TRUE(WriteFileAtomically(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(real), QByteArray("new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    // Masking with 07777 keeps the permission and setuid/setgid/sticky bits and drops the
    // file-type bits of st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A read-only data file is the user's way of saying "leave it": refused with the reason, even for
// root (who may write anything), and left as it was.
TEST(WriteFileAtomically, RefusesAReadOnlyFileAndLeavesIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.wpi"));
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    // These modes cover read-only for everyone (0444), for the owner only (0400) and no access at
    // all (0). Each one must be refused as read-only.
    for (const mode_t mode : {mode_t{0444}, mode_t{0400}, mode_t{0}}) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        const IoResult result = WriteFileAtomically(path, "new");
        EXPECT_FALSE(result.ok) << mode;
        EXPECT_TRUE(result.error.contains(QStringLiteral("read-only")))
            << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
        ::chmod(QFile::encodeName(path).constData(), 0600);
        // The mode is first set back to 0600, so that even the mode-0 file can be opened for this
        // read.
        EXPECT_EQ(ReadAll(path), QByteArray("old")) << mode;
    }
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("main.wpi")});
}

// Something that is not a regular file in a data file's place is refused, never replaced and never
// opened in a way that waits (a pipe without a reader).
TEST(WriteFileAtomically, RefusesAFolderOrAPipeInTheFilesPlace) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder.wpi"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = dir.filePath(QStringLiteral("pipe.wpi"));
    // A FIFO with no reader, which is a place where opening for writing would block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const auto& [path, says] :
         {std::pair{folder, "it is a folder"}, std::pair{fifo, "it is not a regular file"}}) {
        const IoResult result = WriteFileAtomically(path, "new");
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QString::fromLatin1(says))) << result.error.toStdString();
    }
    struct stat info {};
    // lstat does not follow links, so this confirms the pipe itself is still a pipe after the
    // refusal.
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A writer killed before its commit leaves no file behind (the temporary file has no name).
TEST(WriteFileAtomically, AWriterKilledMidWriteLeavesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.wpi"));
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child opens a writer and writes 1 MiB without committing, then sends itself SIGKILL so
    // that no destructor or cleanup runs. _exit only runs if kill returns.
    if (child == 0) {
        AtomicFileWriter writer(path);
        if (writer.Open()) {
            writer.Write(QByteArray(1 << 20, 'n'));
        }
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFSIGNALED confirms the child died by the signal and not through _exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    // Entries lists hidden files, so an unnamed temporary file is the only kind that could leave
    // this listing unchanged.
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("main.wpi")});
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
}

TEST(RemoveStaleTemporaryFiles, RemovesOnlyTheWritersTemporaryFiles) {
    QTemporaryDir dir;
    // These stale names are a dot, the file name, ".tmp-", and a suffix of 8, 2 or 1 hex digits.
    const QStringList stale = {QStringLiteral(".main.wpi.tmp-1a2b3c4d"),
                               QStringLiteral(".Vorkel.bmp.tmp-ff"),
                               QStringLiteral(".parameters.wpi.tmp-0")};
    // These kept names differ from that pattern in one way each: no leading dot, a non-hex suffix,
    // an empty suffix, nine digits, or no name before ".tmp-".
    const QStringList kept = {
        QStringLiteral("main.wpi"),       QStringLiteral(".hidden"),
        QStringLiteral("photo.tmp-12"),   QStringLiteral(".main.wpi.tmp-xyz"),
        QStringLiteral(".main.wpi.tmp-"), QStringLiteral(".main.wpi.tmp-123456789"),
        QStringLiteral(".tmp-12")};
    // Each name is created with the writer itself, so its own commit must leave no extra entries
    // that would change the expected listing.
    for (const QString& name : stale + kept) {
        ASSERT_TRUE(WriteFileAtomically(dir.filePath(name), "x"));
    }
    // A folder whose name matches the pattern must survive, because only files are removed.
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral(".folder.tmp-12"))));
    // The return value counts the removed files, which here is 3.
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.path()), stale.size());
    QStringList expected = kept;
    expected.sort();
    QStringList left = Entries(dir.path());
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral(".folder.tmp-12"))).isDir());
    // A missing folder removes nothing and returns 0.
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.filePath(QStringLiteral("absent"))), 0);
}

}  // namespace
}  // namespace vorkel
