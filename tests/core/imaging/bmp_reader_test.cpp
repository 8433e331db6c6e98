#include <gtest/gtest.h>

#include "bmp_maker.h"
#include "core/imaging/bmp/bmp_file.h"
#include "core/imaging/bmp/dib.h"
#include "core/imaging/bmp/dib_pixels.h"

namespace vorkel::imaging::bmp {
namespace {

using testing::BmpRecipe;
using testing::MakeBmp;
using testing::MakePackedDib;

constexpr std::uint32_t K = 0xFF000000u;  // black, also what undefined pixels become
constexpr std::uint32_t W = 0xFFFFFFFFu;
constexpr std::uint32_t R = 0xFFFF0000u;
constexpr std::uint32_t G = 0xFF00FF00u;
constexpr std::uint32_t B = 0xFF0000FFu;

// Palette entries are 0xRRGGBB; pixel bytes are listed as stored (bottom row first unless the
// height is negative). `expected` is top-down, row by row.
struct DecodeCase {
    const char* name;
    BmpRecipe recipe;
    std::vector<std::uint32_t> expected;
};

std::vector<std::uint32_t> Pixels(const Bitmap32& b) {
    return {b.data(), b.data() + static_cast<std::ptrdiff_t>(b.width()) * b.height()};
}

void ExpectDecodes(const DecodeCase& c) {
    SCOPED_TRACE(c.name);
    const auto file = MakeBmp(c.recipe);
    const auto picture = DecodeBmp(file.data(), file.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), c.recipe.width);
    EXPECT_EQ(picture->height(), std::abs(c.recipe.height));
    EXPECT_EQ(Pixels(*picture), c.expected);
}

TEST(BmpReader, DecodesEveryDepthAndLayout) {
    const DecodeCase cases[] = {
        {"1 bit, rows bottom-up, padded to 4 bytes",
         {.width = 3,
          .height = 2,
          .bitCount = 1,
          .palette = {0x000000, 0xFFFFFF},
          .pixels = {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0}},
         {K, W, K, W, K, W}},
        {"2 bits",
         {.width = 4,
          .height = 1,
          .bitCount = 2,
          .palette = {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF},
          .pixels = {0b00011011, 0, 0, 0}},
         {K, 0xFF555555u, 0xFFAAAAAAu, W}},
        {"4 bits, an index beyond a short palette is black",
         {.width = 3,
          .height = 1,
          .bitCount = 4,
          .palette = {0xFF0000, 0x00FF00},
          .pixels = {0x01, 0x50, 0, 0}},
         {R, G, K}},
        {"8 bits, top-down",
         {.width = 2,
          .height = -2,
          .bitCount = 8,
          .palette = {0xFF0000, 0x00FF00, 0x0000FF},
          .pixels = {0, 1, 0, 0, 2, 0, 0, 0}},
         {R, G, B, R}},
        {"OS/2 core header with 3-byte palette entries",
         {.headerSize = 12,
          .width = 2,
          .height = 1,
          .bitCount = 8,
          .palette = {0xFF0000, 0x00FF00},
          .pixels = {1, 0, 0, 0}},
         {G, R}},
        {"16 bits default 5-5-5: full intensity is 255",
         {.width = 2, .height = 1, .bitCount = 16, .pixels = {0xFF, 0x7F, 0x00, 0x7C}},
         {W, R}},
        {"16 bits 5-6-5 masks after a 40-byte header",
         {.width = 2,
          .height = 1,
          .bitCount = 16,
          .compression = 3,
          .masks = {0xF800, 0x07E0, 0x001F},
          .pixels = {0xFF, 0xFF, 0xE0, 0x07}},
         {W, G}},
        {"16 bits 2-3-1 masks are scaled, not shifted",
         {.width = 2,
          .height = 1,
          .bitCount = 16,
          .compression = 3,
          .masks = {0x30, 0x0E, 0x01},
          .pixels = {0x3F, 0x00, 0x10, 0x00}},
         {W, 0xFF550000u}},
        {"24 bits, blue-green-red, padded rows",
         {.width = 1, .height = 2, .bitCount = 24, .pixels = {0, 0, 255, 0, 255, 0, 0, 0}},
         {B, R}},
        {"32 bits BI_RGB: the fourth byte is not alpha",
         {.width = 1, .height = 1, .bitCount = 32, .pixels = {1, 2, 3, 0}},
         {0xFF030201u}},
        {"32 bits V5 with an alpha mask: drawn opaque",
         {.headerSize = 124,
          .width = 1,
          .height = 1,
          .bitCount = 32,
          .compression = 3,
          .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
          .pixels = {10, 20, 30, 0}},
         {0xFF1E140Au}},
        {"the last row's padding may be missing",
         {.width = 2,
          .height = 2,
          .bitCount = 24,
          .pixels = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0}},
         {B, B, R, R}},
    };
    for (const DecodeCase& c : cases) {
        ExpectDecodes(c);
    }
}

TEST(BmpReader, DecodesRunLengthDataWithinThePicture) {
    const std::vector<std::uint32_t> palette = {0x0000FF, 0xFF0000, 0x00FF00};
    const DecodeCase cases[] = {
        {"RLE8: a run past the row end is clipped, the next row starts clean",
         {.width = 3,
          .height = 2,
          .bitCount = 8,
          .compression = 1,
          .palette = palette,
          .pixels = {5, 1, 0, 0, 2, 2, 0, 1}},
         {G, G, K, R, R, R}},
        {"RLE8: a delta leaves pixels undefined (black, not palette entry 0)",
         {.width = 3,
          .height = 2,
          .bitCount = 8,
          .compression = 1,
          .palette = palette,
          .pixels = {0, 2, 2, 1, 1, 1, 0, 1}},
         {K, K, R, K, K, K}},
        {"RLE8: data ending without end-of-bitmap stops there",
         {.width = 2,
          .height = 2,
          .bitCount = 8,
          .compression = 1,
          .palette = palette,
          .pixels = {2, 1}},
         {K, K, R, R}},
        {"RLE4: an absolute run of 5 pixels is padded to a 16-bit boundary",
         {.width = 6,
          .height = 1,
          .bitCount = 4,
          .compression = 2,
          .palette = {0, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x010101, 0x020202},
          .pixels = {0, 5, 0x12, 0x34, 0x50, 0x00, 1, 0x60, 0, 1}},
         {R, G, B, W, 0xFF010101u, 0xFF020202u}},
        {"RLE4: a run alternates its two indices",
         {.width = 3,
          .height = 1,
          .bitCount = 4,
          .compression = 2,
          .palette = {0, 0xFF0000, 0x00FF00},
          .pixels = {3, 0x12, 0, 1}},
         {R, G, R}},
    };
    for (const DecodeCase& c : cases) {
        ExpectDecodes(c);
    }
}

TEST(BmpReader, RefusesInvalidHeadersBeforeAllocating) {
    const BmpRecipe good{
        .width = 2, .height = 2, .bitCount = 24, .pixels = std::vector<std::uint8_t>(16)};
    struct RefuseCase {
        const char* name;
        BmpRecipe recipe;
    };
    const auto with = [&good](auto change) {
        BmpRecipe s = good;
        change(s);
        return s;
    };
    const RefuseCase cases[] = {
        {"zero width", with([](BmpRecipe& s) { s.width = 0; })},
        {"negative width", with([](BmpRecipe& s) { s.width = -2; })},
        {"height INT32_MIN", with([](BmpRecipe& s) { s.height = INT32_MIN; })},
        {"above the pixel limit", with([](BmpRecipe& s) { s.width = s.height = 20000; })},
        {"unknown header size", with([](BmpRecipe& s) { s.headerSize = 66; })},
        {"64 bits per pixel", with([](BmpRecipe& s) { s.bitCount = 64; })},
        {"RLE8 with 4 bits", with([](BmpRecipe& s) {
             s.compression = 1;
             s.bitCount = 4;
         })},
        {"top-down RLE", with([](BmpRecipe& s) {
             s.compression = 1;
             s.bitCount = 8;
             s.height = -2;
             s.palette = {0};
         })},
        {"unknown compression", with([](BmpRecipe& s) { s.compression = 7; })},
        {"OS/2 v2 Huffman", with([](BmpRecipe& s) {
             s.headerSize = 64;
             s.compression = 3;
         })},
        {"pixel offset beyond the file", with([](BmpRecipe& s) { s.pixelOffset = 10000; })},
        {"pixel offset inside the headers", with([](BmpRecipe& s) { s.pixelOffset = 20; })},
        {"pixel data one byte short", with([](BmpRecipe& s) { s.pixels.resize(13); })},
        {"RLE data shorter than declared", with([](BmpRecipe& s) {
             s.compression = 1;
             s.bitCount = 8;
             s.palette = {0};
             s.imageBytes = 100;
         })},
        {"a palette count of 2^31 and no pixels", with([](BmpRecipe& s) {
             s.bitCount = 4;
             s.coloursUsed = 0x80000010u;
             s.palette.assign(16, 0);
             s.pixels.clear();
         })},
        {"not \"BM\"", with([](BmpRecipe& s) { s.signature[1] = 'A'; })},
        {"RLE data far too short for its area (decompression bomb)", with([](BmpRecipe& s) {
             s.compression = 1;
             s.bitCount = 8;
             s.width = 4;
             s.height = 15'000'000;
             s.palette = {0};
             s.pixels = {255, 0, 0, 1};
         })},
    };
    ASSERT_TRUE(DecodeBmp(MakeBmp(good).data(), MakeBmp(good).size()));
    for (const RefuseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = MakeBmp(c.recipe);
        EXPECT_FALSE(ParseBmpLayout(file.data(), file.size(), file.size()));
        EXPECT_FALSE(DecodeBmp(file.data(), file.size()));
    }
}

TEST(BmpReader, PackedDibTakesPixelsAfterTheDeclaredColourTable) {
    BmpRecipe recipe{.width = 2,
                     .height = 1,
                     .bitCount = 8,
                     .coloursUsed = 2,
                     .palette = {0xFF0000, 0x00FF00},
                     .pixels = {1, 0, 0, 0}};
    const auto dib = MakePackedDib(recipe);
    const auto picture = DecodePackedDib(dib.data(), dib.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(Pixels(*picture), (std::vector<std::uint32_t>{G, R}));

    EXPECT_FALSE(DecodePackedDib(dib.data(), dib.size() - 3)) << "pixel bits cut short";
    recipe.coloursUsed = 1'000'000;
    const auto huge = MakePackedDib(recipe);
    EXPECT_FALSE(DecodePackedDib(huge.data(), huge.size())) << "colour table beyond the data";
    EXPECT_FALSE(DecodePackedDib(dib.data(), 3)) << "shorter than a header size field";
}

TEST(BmpReader, MaskChannelScalesEveryWidthToFullIntensity) {
    struct Case {
        std::uint32_t mask;
        std::uint32_t pixel;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0x7C00, 0x7C00, 255}, {0x7C00, 0x4000, 132},         {0x0001, 0x0001, 255},
        {0x0000, 0xFFFF, 0},   {0xFFFFFFFF, 0xFFFFFFFF, 255}, {0xFFC00000, 0x80000000, 128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaskChannel(c.mask)(c.pixel), c.expected) << std::hex << c.mask << ' ' << c.pixel;
    }
}

}  // namespace
}  // namespace vorkel::imaging::bmp
