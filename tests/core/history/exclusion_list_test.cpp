#include "core/history/exclusion_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vorkel::history {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ExclusionList, KeepsAnyPathAcrossASaveAndALoad) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList pictures = {
        QStringLiteral("/home/u/Sea/a.jpg"),
        QStringLiteral("/home/u/odd\tname\nwith\\breaks.jpg"),
        QStringLiteral("/home/u/Фото/ü €.png"),
    };
    ExclusionList list(dir.path());
    EXPECT_EQ(list.Load(), QString());  // none yet
    for (const QString& picture : pictures) {
        EXPECT_TRUE(list.Add(picture));
    }
    EXPECT_FALSE(list.Add(pictures.front()));  // already there
    EXPECT_FALSE(list.Add(QString()));
    ASSERT_TRUE(list.Save().ok);

    ExclusionList again(dir.path());
    EXPECT_EQ(again.Load(), QString());
    EXPECT_EQ(again.Pictures(), QSet<QString>(pictures.begin(), pictures.end()));
    EXPECT_TRUE(again.Remove(pictures[1]));
    EXPECT_FALSE(again.Remove(pictures[1]));
    EXPECT_FALSE(again.Contains(pictures[1]));
    EXPECT_TRUE(again.Contains(pictures[2]));
}

TEST(ExclusionList, AFileThatDoesNotReadIsKeptAsACopyAndTheListStartsEmpty) {
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"another header", QByteArray("# something else\n/a.jpg\n")},
        {"a stray backslash", QByteArray("# vorkel excluded 1\n/a\\q.jpg\n")},
        {"not UTF-8", QByteArray("# vorkel excluded 1\n/a\xFF\xFE.jpg\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ExclusionList list(dir.path());
        Write(list.Path(), c.content);
        const QString told = list.Load();
        EXPECT_TRUE(told.contains(list.Path())) << told.toStdString();
        EXPECT_TRUE(list.Pictures().isEmpty());
        EXPECT_EQ(ReadAll(list.Path() + QStringLiteral(".bak")), c.content);
        EXPECT_TRUE(list.Add(QStringLiteral("/b.jpg")));
        EXPECT_TRUE(list.Save().ok);  // the copy is kept: a new list may be written
    }
    // A folder in the file's place is not opened, and left as it is.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ExclusionList list(dir.path());
    ASSERT_TRUE(QDir().mkpath(list.Path()));
    EXPECT_FALSE(list.Load().isEmpty());
    EXPECT_FALSE(list.Save().ok);
    EXPECT_TRUE(QFileInfo(list.Path()).isDir());
}

}  // namespace
}  // namespace vorkel::history
