/*
 * Checks ReadManifest against small MANIFEST.tsv files written into a temporary folder. It covers
 * column lookup by name, comment skipping, number parsing and missing cells, then the failures for
 * an absent file and for a header without the required columns.
 */
#include "manifest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vorkel::testing {
namespace {

TEST(Manifest, ReadsRowsByColumnNameAndSkipsComments) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("MANIFEST.tsv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The header puts `expected` before `file` and leaves out group and source; the second row has
    // only four cells, and the third has empty ones.
    file.write(
        "# a comment\n"
        "expected\tfile\twidth\theight\tinfo\n"
        "decode\tgood/a.bmp\t127\t64\tplain\n"
        "reject\tbad/b.bmp\t-127\t2147483648\n"
        "reject\tbad/c.jpg\t\t\t\n");
    file.close();

    const auto manifest = ReadManifest(dir.path());
    ASSERT_TRUE(manifest);
    ASSERT_EQ(manifest->rows.size(), 3u);
    const ManifestRow& a = manifest->rows[0];
    EXPECT_EQ(a.file, QStringLiteral("good/a.bmp"));
    EXPECT_EQ(a.expected, QStringLiteral("decode"));
    EXPECT_EQ(a.width, 127);
    EXPECT_EQ(a.height, 64);
    EXPECT_EQ(a.info, QStringLiteral("plain"));
    EXPECT_EQ(manifest->pathOf(a), dir.path() + QStringLiteral("/good/a.bmp"));
    EXPECT_EQ(manifest->rows[1].width, -127);
    // 2147483648 is one past the 32-bit int range, so this needs the 64-bit parse.
    EXPECT_EQ(manifest->rows[1].height, 2147483648LL);
    EXPECT_EQ(manifest->rows[1].info, QString()) << "a missing cell reads as empty";
    EXPECT_FALSE(manifest->rows[2].width);
}

TEST(Manifest, AbsentOrHeaderlessFileIsAnError) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(ReadManifest(dir.path(), &error));
    EXPECT_FALSE(error.isEmpty());

    QFile file(dir.filePath(QStringLiteral("MANIFEST.tsv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Neither `file` nor `expected` is named, so the header check fails, not the end-of-file one.
    file.write("name\tverdict\nx\ty\n");
    file.close();
    EXPECT_FALSE(ReadManifest(dir.path(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("column")));
}

}  // namespace
}  // namespace vorkel::testing
