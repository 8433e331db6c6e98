// Camera orientation: the eight EXIF orientations on a small JPEG (and an eXIf chunk on a PNG)
// are measured and composed upright, before the user's own turn, and left alone when the option
// is off.
#include "core/imaging/orientation.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <jpeglib.h>

#include <gtest/gtest.h>

#include "core/compose/composer.h"
#include "core/imaging/exif/exif_orientation.h"
#include "core/imaging/picture.h"
#include "format_makers.h"
#include "jpeg_maker.h"

namespace vorkel::imaging {
namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 32;
// Grey levels of the stored quadrants: top-left, top-right, bottom-left, bottom-right. Flat
// 8x8 blocks of a greyscale JPEG at quality 100 decode exactly.
constexpr std::array<int, 4> kQuadrants = {0, 85, 170, 255};

// An EXIF block ("Exif\0\0", big-endian TIFF header, one directory entry: the orientation).
std::vector<std::uint8_t> ExifBlock(int orientation, bool prefix) {
    std::vector<std::uint8_t> block = {'M',  'M',
                                       0,    42,
                                       0,    0,
                                       0,    8,  // header, directory at 8
                                       0,    1,  // one entry
                                       0x01, 0x12,
                                       0,    3,
                                       0,    0,
                                       0,    1,  // orientation, SHORT, 1
                                       0,    static_cast<std::uint8_t>(orientation),
                                       0,    0,
                                       0,    0,
                                       0,    0};  // no next directory
    if (prefix) {
        const std::vector<std::uint8_t> exif = {'E', 'x', 'i', 'f', 0, 0};
        block.insert(block.begin(), exif.begin(), exif.end());
    }
    return block;
}

// A 48 x 32 greyscale JPEG of four flat quadrants with an EXIF segment (none for 0).
std::vector<std::uint8_t> QuadrantJpeg(int orientation) {
    testing::JpegRecipe recipe;
    recipe.width = kWidth;
    recipe.height = kHeight;
    recipe.colour = {0};
    recipe.input = JCS_GRAYSCALE;
    recipe.stored = JCS_GRAYSCALE;
    recipe.quality = 100;
    recipe.pixel = [](int x, int y) {
        const int half = y < kHeight / 2 ? 0 : 2;
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(
            kQuadrants[static_cast<std::size_t>(half + (x < kWidth / 2 ? 0 : 1))])};
    };
    if (orientation != 0) {
        recipe.app1 = ExifBlock(orientation, true);
    }
    return testing::MakeJpeg(recipe);
}

// The quadrant picture as a PNG with an eXIf chunk right after IHDR.
QByteArray QuadrantPng(int orientation) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int g = kQuadrants[static_cast<std::size_t>((y < kHeight / 2 ? 0 : 2) +
                                                              (x < kWidth / 2 ? 0 : 1))];
            image.setPixel(x, y, qRgb(g, g, g));
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray png = buffer.data();
    const auto exif = ExifBlock(orientation, false);
    png.insert(
        8 + 25,
        testing::PngChunk(
            "eXIf",
            QByteArray(reinterpret_cast<const char*>(exif.data()),
                       static_cast<qsizetype>(
                           exif.size()))));  // after the signature and IHDR (8 + 4 + 13 + 4 bytes)
    return png;
}

// Corners top-left, top-right, bottom-left, bottom-right of a bitmap, as grey levels.
std::array<int, 4> Corners(const Bitmap32& b) {
    const auto grey = [&](int x, int y) { return static_cast<int>(b.pixel(x, y) & 0xFF); };
    const int r = b.width() - 1;
    const int d = b.height() - 1;
    return {grey(0, 0), grey(r, 0), grey(0, d), grey(r, d)};
}

// What each orientation shows upright, as indexes into the stored quadrants.
constexpr std::array<std::array<int, 4>, 9> kUprightCorners = {{
    {0, 1, 2, 3},  // (unused)
    {0, 1, 2, 3},  // 1 upright
    {1, 0, 3, 2},  // 2 mirrored left-right
    {3, 2, 1, 0},  // 3 turned 180
    {2, 3, 0, 1},  // 4 mirrored top-bottom
    {0, 2, 1, 3},  // 5 transposed
    {2, 0, 3, 1},  // 6 turned 90 clockwise to show
    {3, 1, 2, 0},  // 7 transversed
    {1, 3, 0, 2},  // 8 turned 90 counter-clockwise to show
}};

std::array<int, 4> Levels(const std::array<int, 4>& indexes) {
    return {kQuadrants[static_cast<std::size_t>(indexes[0])],
            kQuadrants[static_cast<std::size_t>(indexes[1])],
            kQuadrants[static_cast<std::size_t>(indexes[2])],
            kQuadrants[static_cast<std::size_t>(indexes[3])]};
}

class Orientations : public ::testing::Test {
  protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString writeJpeg(int orientation) {
        const auto bytes = QuadrantJpeg(orientation);
        return write(QStringLiteral("o%1.jpg").arg(orientation),
                     QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                static_cast<qsizetype>(bytes.size())));
    }

    // Composed at natural size (no stretch) on a target of the upright size, nearest filter.
    static std::array<int, 4> ComposedCorners(const QString& path, QSize target, int turn,
                                              bool cameraOrientation) {
        Bitmap32 bitmap(target.width(), target.height());
        const compose::PictureOptions options{compose::Filter::Nearest, false,
                                              compose::Arrangement::NoStretch,
                                              compose::TurnOfDegrees(turn), cameraOrientation};
        EXPECT_TRUE(compose::ComposeWallpaper(path, bitmap, compose::Purpose::Wallpaper,
                                              0xFF000000u, options));
        return Corners(bitmap);
    }

    QTemporaryDir dir_;
};

TEST_F(Orientations, EachOfTheEightIsMeasuredAndComposedUpright) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QString path = writeJpeg(orientation);
        const QSize upright = orientation >= 5 ? QSize(kHeight, kWidth) : QSize(kWidth, kHeight);
        EXPECT_EQ(MeasurePicture(path), upright);
        EXPECT_EQ(MeasurePictureWith(path, {false, 0xFF000000u}), QSize(kWidth, kHeight));
        EXPECT_EQ(ComposedCorners(path, upright, 0, true),
                  Levels(kUprightCorners[static_cast<std::size_t>(orientation)]));
        // Off: as stored, whatever the tag says.
        EXPECT_EQ(ComposedCorners(path, QSize(kWidth, kHeight), 0, false), Levels({0, 1, 2, 3}));
    }
}

TEST_F(Orientations, TheUsersTurnComesAfterTheCameraOrientation) {
    // Stored sideways (6): upright it is 32 x 48; the user's right turn makes it 48 x 32 again,
    // turned clockwise from upright: upright bottom-left (stored bottom-right) to the top-left.
    const QString path = writeJpeg(6);
    const auto upright = Levels(kUprightCorners[6]);
    EXPECT_EQ(ComposedCorners(path, QSize(kWidth, kHeight), 90, true),
              (std::array<int, 4>{upright[2], upright[0], upright[3], upright[1]}));
}

TEST_F(Orientations, AJpegWithoutExifOrWithAnInvalidValueIsUpright) {
    for (const int orientation : {0, 9, 255}) {
        const QString path = writeJpeg(orientation);
        EXPECT_EQ(MeasurePicture(path), QSize(kWidth, kHeight)) << orientation;
    }
}

TEST_F(Orientations, PngExifChunkIsApplied) {
    const QString path = write(QStringLiteral("o6.png"), QuadrantPng(6));
    EXPECT_EQ(MeasurePicture(path), QSize(kHeight, kWidth));
    EXPECT_EQ(ComposedCorners(path, QSize(kHeight, kWidth), 0, true), Levels(kUprightCorners[6]));
}

TEST(ExifOrientation, DamagedBlocksAreUpright) {
    const auto good = ExifBlock(6, true);
    EXPECT_EQ(exif::OrientationFromExif(good.data(), good.size()), 6);
    for (std::size_t cut = 0; cut < good.size() - 4; ++cut) {
        EXPECT_EQ(exif::OrientationFromExif(good.data(), cut), kUpright) << cut;
    }
    auto wrongType = good;
    wrongType[6 + 13] = 4;  // LONG instead of SHORT
    EXPECT_EQ(exif::OrientationFromExif(wrongType.data(), wrongType.size()), kUpright);
    auto farDirectory = good;
    farDirectory[6 + 4] = 0x7F;  // directory offset beyond the block
    EXPECT_EQ(exif::OrientationFromExif(farDirectory.data(), farDirectory.size()), kUpright);
}

TEST(Orientation, EveryOrientationMakesTheStoredPictureUpright) {
    // A 3 x 2 picture whose pixels name their stored place; made upright and compared with the
    // corner table above.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        Bitmap32 b(3, 2);
        b.setPixel(0, 0, 0);
        b.setPixel(2, 0, 1);
        b.setPixel(0, 1, 2);
        b.setPixel(2, 1, 3);
        MakeUpright(b, orientation);
        EXPECT_EQ(QSize(b.width(), b.height()), UprightSize(QSize(3, 2), orientation));
        EXPECT_EQ(Corners(b), kUprightCorners[static_cast<std::size_t>(orientation)])
            << orientation;
    }
}

}  // namespace
}  // namespace vorkel::imaging
