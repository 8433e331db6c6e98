/*
 * Checks the row compositors that lay RGBA or ARGB pixels over a fill colour and always give
 * opaque 0xAARRGGBB output. The tests cover straight alpha, premultiplied alpha with out-of-range
 * values, and output written over its own input.
 */
#include "core/imaging/opacity.h"

#include <array>

#include <gtest/gtest.h>

namespace vorkel::imaging {
namespace {

TEST(Opacity, StraightAlphaIsLaidOnTheFillColour) {
    struct Case {
        std::array<std::uint8_t, 4> rgba;
        std::uint32_t fill;
        std::uint32_t expected;
    };
    // In the half case, red is 255 * 128 / 255 = 128 and the fill's blue keeps 255 * 127 / 255 =
    // 127, giving 0x80 and 0x7F; the last case leaves 254 of the white fill.
    const Case cases[] = {
        {{200, 100, 50, 255}, 0xFF00FF00u, 0xFFC86432u},  // opaque: the colour itself
        {{200, 100, 50, 0}, 0x0000FF00u, 0xFF00FF00u},    // clear: the fill, made opaque
        {{255, 0, 0, 128}, 0xFF0000FFu, 0xFF80007Fu},     // half: rounded blend
        {{0, 0, 0, 1}, 0xFFFFFFFFu, 0xFFFEFEFEu},
    };
    for (const Case& c : cases) {
        std::uint32_t out = 0;
        ComposeRgbaRow(c.rgba.data(), 1, c.fill, &out);
        EXPECT_EQ(out, c.expected);
        // The same pixel packed as 0xAARRGGBB must give the same result through the in-place ARGB
        // path.
        std::uint32_t argb = (std::uint32_t{c.rgba[3]} << 24) | (std::uint32_t{c.rgba[0]} << 16) |
                             (std::uint32_t{c.rgba[1]} << 8) | c.rgba[2];
        ComposeArgbRow(&argb, 1, c.fill);
        EXPECT_EQ(argb, c.expected);
    }
}

TEST(Opacity, PremultipliedAddsTheFillBehindAndClampsDamagedValues) {
    // The first pixel is red already scaled by its alpha of 128; the second claims full white at
    // alpha 0, which premultiplied input cannot hold.
    const std::array<std::uint8_t, 8> rgba = {128, 0, 0, 128, 255, 255, 255, 0};
    std::array<std::uint32_t, 2> out{};
    ComposePremultipliedRgbaRow(rgba.data(), 2, 0xFF0000FFu, out.data());
    EXPECT_EQ(out[0], 0xFF80007Fu);
    EXPECT_EQ(out[1], 0xFFFFFFFFu);  // colour above its alpha: clamped, not wrapped
}

TEST(Opacity, RowsConvertInPlace) {
    std::array<std::uint8_t, 8> row = {10, 20, 30, 255, 40, 50, 60, 255};
    auto* out = reinterpret_cast<std::uint32_t*>(row.data());
    // Output aliases input: each 4-byte RGBA pixel becomes the 32-bit value in the same place, so
    // 10, 20, 30 becomes 0xFF0A141E.
    ComposeRgbaRow(row.data(), 2, 0, out);
    EXPECT_EQ(out[0], 0xFF0A141Eu);
    EXPECT_EQ(out[1], 0xFF28323Cu);
}

}  // namespace
}  // namespace vorkel::imaging
