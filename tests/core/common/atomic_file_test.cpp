#include "core/common/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vorkel
