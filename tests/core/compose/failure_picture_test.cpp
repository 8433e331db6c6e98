/*
 * Checks that DrawFailurePicture paints every pixel of its target opaque and grey, with some pure
 * black text on one line starting at the top-left corner. It also checks that the picture is
 * clipped to a tiny target and that an empty bitmap stays empty.
 */
#include "core/compose/failure_picture.h"

#include <gtest/gtest.h>

namespace vorkel::compose {
namespace {

TEST(FailurePicture, OpaqueWhiteWithBlackTextAtTheTopLeft) {
    // The fill 0xFF102030 is not a grey, so any pixel left unpainted fails the grey-level
    // assertion below.
    imaging::Bitmap32 target(400, 100, 0xFF102030u);
    DrawFailurePicture(target);
    int dark = 0;
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const std::uint32_t p = target.pixel(x, y);
            ASSERT_EQ(p >> 24, 0xFFu) << x << "," << y;
            // Antialiased black on white: grey levels only.
            ASSERT_TRUE((p & 0xFFu) == ((p >> 8) & 0xFFu) && (p & 0xFFu) == ((p >> 16) & 0xFFu));
            // Every non-white pixel belongs to the text, so the largest x and y seen bound its
            // extent.
            if (p != 0xFFFFFFFFu) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
                // Only fully black pixels count here, not the antialiased grey edges.
                dark += (p == 0xFF000000u) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(dark, 50) << "the text is drawn in opaque black";
    // 14 points at 96 dpi is about 19 pixels: one line of about 200 pixels from (0, 0).
    EXPECT_GT(right, 150);
    EXPECT_LT(right, 300);
    EXPECT_GT(bottom, 10);
    EXPECT_LT(bottom, 26);
}

TEST(FailurePicture, SmallTargetsAreClippedAndEmptyOnesLeftAlone) {
    imaging::Bitmap32 tiny(3, 2);
    DrawFailurePicture(tiny);
    EXPECT_EQ(tiny.pixel(0, 0) >> 24, 0xFFu);
    imaging::Bitmap32 empty;
    DrawFailurePicture(empty);
    EXPECT_TRUE(empty.isEmpty());
}

}  // namespace
}  // namespace vorkel::compose
