/*
 * Tests KeepCopy, which copies a file to a neighbour whose name is built from the file's path, an
 * optional label and ".bak". The same content again returns the existing copy, while different
 * content gets a numbered copy beside it. The fixture writes and reads files inside its own
 * temporary folder.
 */
#include "core/common/kept_copy.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vorkel {
namespace {

using namespace Qt::Literals::StringLiterals;

class KeptCopy : public testing::Test {
  protected:
    // EXPECT is used rather than ASSERT because googletest's fatal assertions can only appear in
    // functions returning void.
    QString Write(const QString& name, const QByteArray& content) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
};

TEST_F(KeptCopy, ACopyIsKeptAndAnOlderCopyIsNeverReplaced) {
    // An empty label and the label "outside" are both checked.
    for (const QString& label : {QString(), u"outside"_s}) {
        const QString path = Write(u"main.wpi"_s, "garbled one");
        // With "outside", "main.wpi" gives the stem "main.wpi.outside" and the first copy
        // "main.wpi.outside.bak".
        const QString stem = label.isEmpty() ? path : path + u'.' + label;
        QString copy;
        ASSERT_TRUE(KeepCopy(path, label, &copy));
        EXPECT_EQ(copy, stem + u".bak"_s);
        EXPECT_EQ(Read(copy), "garbled one");
        // The same content again: the copy is there already.
        ASSERT_TRUE(KeepCopy(path, label, &copy));
        EXPECT_EQ(copy, stem + u".bak"_s);
        // Other content: a copy of its own beside the older one.
        Write(u"main.wpi"_s, "garbled two");
        ASSERT_TRUE(KeepCopy(path, label, &copy));
        EXPECT_EQ(copy, stem + u".1.bak"_s);
        EXPECT_EQ(Read(stem + u".bak"_s), "garbled one");
        EXPECT_EQ(Read(copy), "garbled two");
    }
    // A file that does not exist yields false, using the default label and no output path.
    EXPECT_FALSE(KeepCopy(dir_.filePath(u"absent.wpi"_s)));
}

}  // namespace
}  // namespace vorkel
