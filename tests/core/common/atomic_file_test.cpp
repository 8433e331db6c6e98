#include "core/common/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

#include "small_file_system.h"

namespace vorkel {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(WriteFileAtomically, CreatesMissingFoldersAndWritesTheBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/c/file.bin"));
    const QByteArray data("one\r\ntwo\0three", 14);
    ASSERT_TRUE(WriteFileAtomically(path, data));
    EXPECT_EQ(ReadAll(path), data);
}

TEST(WriteFileAtomically, ReplacesTheOldFileAndLeavesNoTemporaryFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    ASSERT_TRUE(WriteFileAtomically(path, "old contents that are longer"));
    ASSERT_TRUE(WriteFileAtomically(path, "new"));
    EXPECT_EQ(ReadAll(path), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file.txt")});
}

TEST(WriteFileAtomically, FailureKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    // A plain file where the folder should be makes the folder impossible to create.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    ASSERT_TRUE(WriteFileAtomically(blocker, "x"));
    const IoResult result = WriteFileAtomically(blocker + QStringLiteral("/inner/file"), "data");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(ReadAll(blocker), QByteArray("x"));
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

TEST(WriteFileAtomically, FullDiskKeepsTheOldFileAndGivesTheSystemsReason) {
    test_support::SmallFileSystem disk(64);
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small file system to fill: " << disk.WhyNot().toStdString();
    }
    const QString path = disk.FilePath(QStringLiteral("main.wpi"));
    const QByteArray old(9677, 'o');
    ASSERT_TRUE(WriteFileAtomically(path, old));
    ASSERT_TRUE(disk.Fill());

    // Small enough to sit in a write buffer: a buffered writer would only fail at the rename.
    for (const qsizetype size : {qsizetype{100}, qsizetype{4096}, qsizetype{271823}}) {
        const IoResult result = WriteFileAtomically(path, QByteArray(size, 'n'));
        EXPECT_FALSE(result.ok) << size;
        EXPECT_TRUE(result.error.contains(QStringLiteral("No space left on device")))
            << result.error.toStdString();
        EXPECT_EQ(ReadAll(path), old) << size;
        EXPECT_EQ(Entries(QFileInfo(path).absolutePath()),
                  (QStringList{QStringLiteral("filler"), QStringLiteral("main.wpi")}));
    }

    disk.Free();
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray(4096, 'n')));
    EXPECT_EQ(ReadAll(path), QByteArray(4096, 'n'));
}

// A file-size limit makes write() fail without root: the same path as a full disk.
TEST(WriteFileAtomically, FailedWriteIsNeverRenamedOverTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parameters.wpi"));
    ASSERT_TRUE(WriteFileAtomically(path, "old"));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const IoResult result = WriteFileAtomically(path, QByteArray(5000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("File too large")))
        << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("parameters.wpi")});
}

TEST(WriteFileAtomically, KeepsPermissionsAndSymbolicLinks) {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.wpi"));
    const QString link = dir.filePath(QStringLiteral("link.wpi"));
    ASSERT_TRUE(WriteFileAtomically(real, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, link));

    ASSERT_TRUE(WriteFileAtomically(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(real), QByteArray("new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace vorkel
