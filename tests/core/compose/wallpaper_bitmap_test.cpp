#include "core/compose/wallpaper_bitmap.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vorkel::compose {
namespace {

TEST(WallpaperBitmap, HeaderAndPixelsByteForByte) {
    imaging::Bitmap32 b(2, 2);
    b.setPixel(0, 0, 0x00112233u);  // top-left, alpha 0 must still be written as 0xFF
    b.setPixel(1, 0, 0xFF445566u);
    b.setPixel(0, 1, 0xFF778899u);
    b.setPixel(1, 1, 0xFFAABBCCu);
    const QByteArray bytes = EncodeWallpaperBitmap(b);
    const unsigned char expected[] =
        {
            'B',  'M',  70,   0,    0,    0,    0,    0,    0, 0, 54, 0, 0, 0,  // file header
            40,   0,    0,    0,    2,    0,    0,    0,    2, 0, 0,  0, 1, 0,
            32,   0,    0,    0,    0,    0,    16,   0,    0, 0, 0,  0, 0, 0,
            0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0,  0,  // info header
            0x99, 0x88, 0x77, 0xFF, 0xCC, 0xBB, 0xAA, 0xFF,               // bottom row first
            0x33, 0x22, 0x11, 0xFF, 0x66, 0x55, 0x44, 0xFF};
    ASSERT_EQ(bytes.size(), static_cast<qsizetype>(sizeof expected));
    EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST(WallpaperBitmap, WriteCreatesFolderAndReplacesFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data/Vorkel.bmp"));
    ASSERT_TRUE(WriteWallpaperBitmap(imaging::Bitmap32(3, 1, 0xFFFF0000u), path));
    ASSERT_TRUE(WriteWallpaperBitmap(imaging::Bitmap32(1, 1, 0xFF0000FFu), path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), EncodeWallpaperBitmap(imaging::Bitmap32(1, 1, 0xFF0000FFu)));
}

// The file is written a piece at a time: a picture of several pieces gives the same bytes, rows
// in their order across the pieces.
TEST(WallpaperBitmap, LargeBitmapIsWrittenAsEncoded) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vorkel.bmp"));
    imaging::Bitmap32 picture(700, 1001);  // 2.8 MB: three pieces of 1 MiB
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, static_cast<std::uint32_t>(y * 7919 + x) & 0x00FFFFFFu);
        }
    }
    ASSERT_TRUE(WriteWallpaperBitmap(picture, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == EncodeWallpaperBitmap(picture));
}

}  // namespace
}  // namespace vorkel::compose
