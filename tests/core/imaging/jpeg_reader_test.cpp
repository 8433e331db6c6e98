#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "core/imaging/jpeg/jpeg_reader.h"
#include "core/imaging/limits.h"
#include "jpeg_maker.h"

namespace vorkel::imaging::jpeg {
namespace {

using testing::JpegRecipe;
using testing::MakeJpeg;

JpegInput InputOf(const std::vector<std::uint8_t>& bytes) {
    return JpegInput::FromMemory(bytes.data(), bytes.size());
}

// Largest difference of one colour channel between `pixel` and `expected` (both 0xAARRGGBB).
int ChannelDistance(std::uint32_t pixel, std::uint32_t expected) {
    int worst = 0;
    for (int shift : {16, 8, 0}) {
        worst = std::max(worst, std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                                         static_cast<int>((expected >> shift) & 0xFF)));
    }
    return worst;
}

TEST(JpegReader, DecodesEveryColourSpaceAndCodingToOpaqueArgb) {
    struct Case {
        const char* name;
        JpegRecipe recipe;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"greyscale",
         {.colour = {100}, .input = JCS_GRAYSCALE, .stored = JCS_GRAYSCALE},
         0xFF646464u},
        {"YCbCr", {.colour = {200, 40, 10}}, 0xFFC8280Au},
        {"RGB", {.colour = {200, 40, 10}, .stored = JCS_RGB}, 0xFFC8280Au},
        // Adobe CMYK is stored inverted: 255 means no ink. No cyan, full magenta and yellow,
        // no black: red.
        {"Adobe CMYK, inverted",
         {.colour = {255, 0, 0, 255}, .input = JCS_CMYK, .stored = JCS_CMYK},
         0xFFFF0000u},
        {"CMYK without an Adobe marker, read inverted all the same",
         {.colour = {255, 0, 0, 255}, .input = JCS_CMYK, .stored = JCS_CMYK, .adobeMarker = false},
         0xFFFF0000u},
        {"YCCK",
         {.colour = {255, 255, 0, 255}, .input = JCS_CMYK, .stored = JCS_YCCK},
         0xFFFFFF00u},
        {"progressive", {.colour = {10, 200, 40}, .progressive = true}, 0xFF0AC828u},
        {"arithmetic", {.colour = {10, 40, 200}, .arithmetic = true}, 0xFF0A28C8u},
        {"progressive arithmetic",
         {.colour = {90, 90, 90}, .progressive = true, .arithmetic = true},
         0xFF5A5A5Au},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = MakeJpeg(c.recipe);
        EXPECT_EQ(MeasureJpeg(InputOf(bytes)), QSize(8, 8));
        const auto picture = LoadJpeg(InputOf(bytes), std::nullopt);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->bitmap.width(), 8);
        ASSERT_EQ(picture->bitmap.height(), 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const std::uint32_t p = picture->bitmap.pixel(x, y);
                ASSERT_EQ(p >> 24, 0xFFu);
                ASSERT_LE(ChannelDistance(p, c.expected), 3) << std::hex << p;
            }
        }
    }
}

TEST(JpegReader, ScaleIsTheSmallestEighthThatCoversTheRequest) {
    struct Case {
        QSize full;
        std::optional<QSize> atLeast;
        std::int64_t maxPixels;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {{6000, 4000}, std::nullopt, kMaxDecodedPixels, 8},
        {{6000, 4000}, QSize(1920, 1080), kMaxDecodedPixels, 3},  // 2250 x 1500
        {{6000, 4000}, QSize(3240, 2160), kMaxDecodedPixels, 5},  // 3750 x 2500
        {{6028, 3391}, QSize(3840, 2160), kMaxDecodedPixels, 6},  // 4521 x 2544
        {{6000, 4000}, QSize(3001, 2000), kMaxDecodedPixels, 5},  // 4/8 is one pixel short
        {{6000, 4000}, QSize(640, 480), kMaxDecodedPixels, 1},
        {{6000, 4000}, QSize(6000, 4000), kMaxDecodedPixels, 8},
        {{101, 101}, QSize(13, 13), kMaxDecodedPixels, 1},  // 101/8 rounds up to 13
        {{101, 101}, QSize(14, 13), kMaxDecodedPixels, 2},
        {{100, 100}, QSize(0, 0), kMaxDecodedPixels, 1},
        // Too large whole: only a caller that allows scaling gets it, at 1/8 if need be, and
        // smaller than asked when the limit demands it.
        {{30000, 30000}, std::nullopt, kMaxDecodedPixels, std::nullopt},
        {{30000, 30000}, QSize(1, 1), kMaxDecodedPixels, 1},
        {{30000, 30000}, QSize(20000, 20000), kMaxDecodedPixels, 2},  // 7500 x 7500
        {{90000, 90000}, QSize(1, 1), kMaxDecodedPixels, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseScaleEighths(c.full, c.atLeast, c.maxPixels), c.expected)
            << c.full.width() << 'x' << c.full.height();
    }
}

TEST(JpegReader, ReducedChromaKeepsToPowerOfTwoScales) {
    struct Case {
        QSize full;
        std::optional<QSize> atLeast;
        std::optional<int> expected;
    };
    const std::vector<Case> cases = {
        {{6028, 3391}, QSize(3840, 2160), 8},  // 4/8 is too small, 6/8 not allowed
        {{6000, 4000}, QSize(1920, 1080), 4},  // 3/8 would do, 4/8 is the next allowed
        {{6000, 4000}, QSize(640, 480), 1},
        {{30000, 30000}, QSize(20000, 20000), 2},  // the limit steps down to 2/8, not 3/8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseScaleEighths(c.full, c.atLeast, kMaxDecodedPixels, ScaleSteps::PowersOfTwo),
                  c.expected)
            << c.full.width() << 'x' << c.full.height();
    }
}

// A file of 1 bit per pixel or more is decoded at 1.5 times the copy at least; a smoother one, or
// one whose size is not known, at the copy's size.
TEST(JpegReader, DetailedFilesKeepAMarginOverTheCopy) {
    struct Case {
        std::optional<QSize> copy;
        std::int64_t entropyBytes;
        std::optional<QSize> floor;
    };
    const QSize full(800, 600);  // 480,000 pixels: 60,000 bytes is 1 bit per pixel
    const Case cases[] = {
        {QSize(400, 300), 59'999, QSize(400, 300)},
        {QSize(400, 300), 60'000, QSize(600, 450)},
        {QSize(401, 301), 200'000, QSize(601, 451)},  // truncated
        {QSize(1, 1), 200'000, QSize(1, 1)},          // the smallest decode stays possible
        {QSize(400, 300), -1, QSize(400, 300)},
        {std::nullopt, 200'000, std::nullopt},  // a whole decode stays whole
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeFloor(c.copy, full, c.entropyBytes), c.floor) << c.entropyBytes;
    }
}

TEST(JpegReader, AFileOfFineDetailIsDecodedWithTheMargin) {
    // One colour: 2/8 covers 16 x 12. Fine detail at quality 95 (several bits per pixel): 24 x 18
    // is wanted, which 3/8 covers.
    for (const bool detailed : {false, true}) {
        const auto bytes =
            MakeJpeg({.width = 64, .height = 48, .fullChroma = true, .detailed = detailed});
        const auto picture = LoadJpeg(InputOf(bytes), QSize(16, 12));
        ASSERT_TRUE(picture);
        EXPECT_EQ(QSize(picture->bitmap.width(), picture->bitmap.height()),
                  detailed ? QSize(24, 18) : QSize(16, 12));
    }
}

TEST(JpegReader, ScaledLoadKeepsTheOriginalSize) {
    const auto bytes = MakeJpeg({.width = 64, .height = 48, .fullChroma = true});
    struct Case {
        std::optional<QSize> atLeast;
        QSize decoded;
    };
    const Case cases[] = {{std::nullopt, {64, 48}},
                          {QSize(16, 12), {16, 12}},
                          {QSize(17, 12), {24, 18}},
                          {QSize(25, 12), {32, 24}},
                          {QSize(1, 1), {8, 6}}};
    for (const Case& c : cases) {
        const auto picture = LoadJpeg(InputOf(bytes), c.atLeast);
        ASSERT_TRUE(picture);
        EXPECT_EQ(QSize(picture->bitmap.width(), picture->bitmap.height()), c.decoded);
        EXPECT_EQ(picture->originalSize, QSize(64, 48));
    }
}

TEST(JpegReader, ReducedChromaIsDecodedAtPowerOfTwoScalesOnly) {
    const auto bytes = MakeJpeg({.width = 64, .height = 48});  // 4:2:0
    const struct {
        QSize atLeast;
        QSize decoded;
    } cases[] = {{QSize(16, 12), {16, 12}}, {QSize(17, 12), {32, 24}}, {QSize(33, 12), {64, 48}}};
    for (const auto& c : cases) {
        const auto picture = LoadJpeg(InputOf(bytes), c.atLeast);
        ASSERT_TRUE(picture);
        EXPECT_EQ(QSize(picture->bitmap.width(), picture->bitmap.height()), c.decoded);
    }
}

TEST(JpegReader, HeaderLimitsDecideBeforeDecoding) {
    // Baseline 30000 x 30000: measures (beneath the declared-size limit), too large to load
    // whole. 40000 x 40000 is past the declared-size limit. A progressive 20000 x 20000 file
    // needs a 2.4 GB coefficient buffer at any scale: refused when measured.
    auto baseline = MakeJpeg({.width = 16, .height = 16});
    testing::SetFrameSize(baseline, 30000, 30000);
    EXPECT_EQ(MeasureJpeg(InputOf(baseline)), QSize(30000, 30000));
    EXPECT_FALSE(LoadJpeg(InputOf(baseline), std::nullopt));
    const auto scaled = LoadJpeg(InputOf(baseline), QSize(1, 1));
    ASSERT_TRUE(scaled) << "a caller that allows scaling gets it at 1/8";
    EXPECT_EQ(QSize(scaled->bitmap.width(), scaled->bitmap.height()), QSize(3750, 3750));
    EXPECT_EQ(scaled->originalSize, QSize(30000, 30000));

    testing::SetFrameSize(baseline, 40000, 40000);
    EXPECT_FALSE(MeasureJpeg(InputOf(baseline)));
    EXPECT_FALSE(LoadJpeg(InputOf(baseline), QSize(1, 1)));

    auto progressive = MakeJpeg({.width = 16, .height = 16, .progressive = true});
    testing::SetFrameSize(progressive, 20000, 20000);
    EXPECT_FALSE(MeasureJpeg(InputOf(progressive)));
    EXPECT_FALSE(LoadJpeg(InputOf(progressive), QSize(1, 1)));
}

TEST(JpegReader, DamageIsACleanOutcome) {
    const auto good = MakeJpeg({.width = 32, .height = 32});
    // Cut two bytes into the scan data: libjpeg warns and fills the rest; the picture loads at
    // its size (warnings are not failures).
    const std::array<std::uint8_t, 2> sos = {0xFF, 0xDA};
    const auto scan = std::search(good.begin(), good.end(), sos.begin(), sos.end());
    ASSERT_NE(scan, good.end());
    const auto scanHeaderLength = (scan[2] << 8) | scan[3];
    const std::vector<std::uint8_t> truncated(good.begin(), scan + 2 + scanHeaderLength + 2);
    const auto partial = LoadJpeg(InputOf(truncated), std::nullopt);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->originalSize, QSize(32, 32));

    const std::vector<std::uint8_t> empty;
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 20);
    for (const auto* bytes : {&empty, &png, &headerOnly}) {
        EXPECT_FALSE(MeasureJpeg(InputOf(*bytes)));
        EXPECT_FALSE(LoadJpeg(InputOf(*bytes), std::nullopt));
    }
}

}  // namespace
}  // namespace vorkel::imaging::jpeg
