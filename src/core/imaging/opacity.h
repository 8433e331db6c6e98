#pragma once

#include <cstdint>

namespace vorkel::imaging {

// Pictures with transparency are shown on the fill colour: each pixel is blended over the opaque
// colour `fillArgb` (0xAARRGGBB, its alpha ignored) by its alpha, and the result is opaque. These
// work in place (`out` may alias the input row).

// A row of bytes R, G, B, A (straight alpha) to 0xFFRRGGBB.
void ComposeRgbaRow(const std::uint8_t* rgba, int width, std::uint32_t fillArgb,
                    std::uint32_t* out);

// A row of 0xAARRGGBB pixels with straight alpha, in place.
void ComposeArgbRow(std::uint32_t* row, int width, std::uint32_t fillArgb);

// A row of bytes R, G, B, A with premultiplied alpha to 0xFFRRGGBB.
void ComposePremultipliedRgbaRow(const std::uint8_t* rgba, int width, std::uint32_t fillArgb,
                                 std::uint32_t* out);

}  // namespace vorkel::imaging
