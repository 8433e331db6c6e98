#include "core/imaging/bitmap32.h"

#include <gtest/gtest.h>

namespace vorkel::imaging {
namespace {

// 3 x 2 picture with a distinct value per pixel: value = 10 * y + x.
Bitmap32 Numbered(int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            b.setPixel(x, y, static_cast<std::uint32_t>(10 * y + x));
        }
    }
    return b;
}

TEST(Bitmap32, QuarterTurnMovesEachPixelClockwise) {
    Bitmap32 b = Numbered(3, 2);
    b.rotate90Clockwise();
    ASSERT_EQ(b.width(), 2);
    ASSERT_EQ(b.height(), 3);
    // Old bottom-left (0,1)=10 is the new top-left; old top-left (0,0)=0 is the new top-right.
    EXPECT_EQ(b.pixel(0, 0), 10u);
    EXPECT_EQ(b.pixel(1, 0), 0u);
    EXPECT_EQ(b.pixel(1, 2), 2u);
    EXPECT_EQ(b.pixel(0, 2), 12u);
}

TEST(Bitmap32, TurnsCompose) {
    const Bitmap32 original = Numbered(70, 5);  // wider than one tile
    Bitmap32 four = original;
    for (int i = 0; i < 4; ++i) {
        four.rotate90Clockwise();
    }
    EXPECT_EQ(four, original);
    Bitmap32 half = original;
    half.rotate180();
    Bitmap32 twoQuarters = original;
    twoQuarters.rotate90Clockwise();
    twoQuarters.rotate90Clockwise();
    EXPECT_EQ(half, twoQuarters);
    Bitmap32 back = original;
    back.rotate90Clockwise();
    back.rotate270Clockwise();
    EXPECT_EQ(back, original);
}

TEST(Bitmap32, MirrorsReverseColumnsAndRows) {
    Bitmap32 b = Numbered(3, 2);
    b.flipHorizontal();
    EXPECT_EQ(b.pixel(0, 0), 2u);
    EXPECT_EQ(b.pixel(2, 1), 10u);
    b = Numbered(3, 3);
    b.flipVertical();
    EXPECT_EQ(b.pixel(1, 0), 21u);
    EXPECT_EQ(b.pixel(1, 1), 11u);
    EXPECT_EQ(b.pixel(1, 2), 1u);
}

TEST(Bitmap32, CopyIsClippedOnBothSides) {
    const Bitmap32 src = Numbered(4, 4);
    Bitmap32 dst(3, 3, 0xFFFFFFFFu);
    // Source rect reaches outside the source and the target point lies left of and above dst.
    dst.copyFrom(src, QRect(-1, 0, 4, 4), QPoint(-1, -1));
    // Source column -1 does not exist; column 0 lands at x=0, row 1 at y=0.
    EXPECT_EQ(dst.pixel(0, 0), 10u);
    EXPECT_EQ(dst.pixel(2, 2), 32u);
    dst.fill(7);
    dst.copyFrom(src, QRect(0, 0, 4, 4), QPoint(2, 2));
    EXPECT_EQ(dst.pixel(2, 2), 0u);
    EXPECT_EQ(dst.pixel(1, 1), 7u);
}

TEST(Bitmap32, FillRectAndImageWrapShareMemory) {
    Bitmap32 b(4, 4, 0xFF000000u);
    b.fillRect(QRect(2, 2, 10, 10), 0xFF00FF00u);
    EXPECT_EQ(b.pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(b.pixel(3, 3), 0xFF00FF00u);
    QImage view = b.wrapAsImage();
    view.setPixel(0, 0, 0xFF123456u);
    EXPECT_EQ(b.pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(Bitmap32::fromImage(b.toImage()), b);
}

TEST(Bitmap32, NonPositiveSizesAreEmpty) {
    EXPECT_TRUE(Bitmap32(0, 5).isEmpty());
    EXPECT_TRUE(Bitmap32(5, -1).isEmpty());
}

}  // namespace
}  // namespace vorkel::imaging
