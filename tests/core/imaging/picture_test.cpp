#include "core/imaging/picture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "bmp_maker.h"
#include "jpeg_maker.h"

namespace vorkel::imaging {
namespace {

class PictureFiles : public ::testing::Test {
  protected:
    QString write(const QString& name, const std::vector<std::uint8_t>& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }

    QTemporaryDir dir_;
    const std::vector<std::uint8_t> bmp_ = testing::MakeBmp(
        {.width = 3, .height = 2, .bitCount = 24, .pixels = std::vector<std::uint8_t>(24, 0x80)});
    const std::vector<std::uint8_t> jpeg_ = testing::MakeJpeg({.width = 40, .height = 24});
};

TEST_F(PictureFiles, MeasureAndLoadAgreeOnEachFormat) {
    struct Case {
        QString name;
        const std::vector<std::uint8_t>* bytes;
        QSize size;
    };
    const Case cases[] = {{QStringLiteral("a.BMP"), &bmp_, {3, 2}},
                          {QStringLiteral("b.Jpeg"), &jpeg_, {40, 24}}};
    for (const Case& c : cases) {
        const QString path = write(c.name, *c.bytes);
        EXPECT_EQ(MeasurePicture(path), c.size) << c.name.toStdString();
        const auto loaded = LoadPicture(path);
        ASSERT_TRUE(loaded) << c.name.toStdString();
        EXPECT_EQ(loaded->originalSize, c.size);
        EXPECT_EQ(QSize(loaded->bitmap.width(), loaded->bitmap.height()), c.size);
    }
}

TEST_F(PictureFiles, JpegLoadsScaledWhenTheCallerAllows) {
    const QString path = write(QStringLiteral("c.jpg"), jpeg_);
    const auto loaded = LoadPicture(path, QSize(10, 6));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(QSize(loaded->bitmap.width(), loaded->bitmap.height()), QSize(10, 6));
    EXPECT_EQ(loaded->originalSize, QSize(40, 24));
}

TEST_F(PictureFiles, ContentDecidesWhenItAndTheExtensionDisagree) {
    struct Case {
        QString name;
        const std::vector<std::uint8_t>* bytes;
        QSize size;
    };
    const Case cases[] = {{QStringLiteral("bmp-named.jpg"), &bmp_, {3, 2}},
                          {QStringLiteral("jpeg-named.bmp"), &jpeg_, {40, 24}},
                          {QStringLiteral("jpeg-named.gif"), &jpeg_, {40, 24}}};
    for (const Case& c : cases) {
        const QString path = write(c.name, *c.bytes);
        EXPECT_EQ(MeasurePicture(path), c.size) << c.name.toStdString();
        EXPECT_TRUE(LoadPicture(path)) << c.name.toStdString();
    }
}

TEST_F(PictureFiles, WhatIsNoPictureDoesNotLoad) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.jpg")));
    const QString cases[] = {
        write(QStringLiteral("text.jpg"), {'n', 'o', 't', 'e'}),
        write(QStringLiteral("empty.bmp"), {}),
        dir_.filePath(QStringLiteral("folder.jpg")),
        dir_.filePath(QStringLiteral("missing.bmp")),
        QString(),
    };
    for (const QString& path : cases) {
        EXPECT_FALSE(MeasurePicture(path)) << path.toStdString();
        EXPECT_FALSE(LoadPicture(path)) << path.toStdString();
    }
}

}  // namespace
}  // namespace vorkel::imaging
