/*
 * Flattens rows of pixels with alpha onto an opaque fill colour, giving 0xFFRRGGBB pixels. Each
 * row function unpacks the fill once into a Fill, then blends each channel: straight-alpha rows
 * through Blend, premultiplied rows through BlendPremultiplied. Each pixel is read into locals
 * before its output is written, so a row may be converted in place.
 */
#include "core/imaging/opacity.h"

#include <cstring>

namespace vorkel::imaging {
namespace {

// source * alpha + fill * (255 - alpha), divided by 255 and rounded.
std::uint32_t Blend(unsigned source, unsigned fill, unsigned alpha) {
    const unsigned sum = source * alpha + fill * (255 - alpha) + 128;
    // Adding sum >> 8 before the shift divides by 255 rather than 256. For example, source 200,
    // fill 100 and alpha 128 give sum 38428, then (38428 + 150) >> 8 = 150, which is 38300 / 255
    // rounded.
    return (sum + (sum >> 8)) >> 8;
}

// Premultiplied: source + fill * (255 - alpha) / 255, clamped (a damaged file may hold a colour
// above its alpha).
std::uint32_t BlendPremultiplied(unsigned source, unsigned fill, unsigned alpha) {
    const unsigned product = fill * (255 - alpha) + 128;
    const unsigned value = source + ((product + (product >> 8)) >> 8);
    return value > 255 ? 255 : value;
}

struct Fill {
    unsigned r, g, b;
    explicit Fill(std::uint32_t argb)
        : r((argb >> 16) & 0xFF), g((argb >> 8) & 0xFF), b(argb & 0xFF) {}
};

}  // namespace

void ComposeRgbaRow(const std::uint8_t* rgba, int width, std::uint32_t fillArgb,
                    std::uint32_t* out) {
    const Fill fill(fillArgb);
    for (int x = 0; x < width; ++x, rgba += 4) {
        std::uint8_t p[4];
        std::memcpy(p, rgba, 4);  // the row may be `out` itself
        const unsigned a = p[3];
        // Opaque pixels are copied without any arithmetic.
        if (a == 255) {
            out[x] = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        } else {
            out[x] = 0xFF000000u | (Blend(p[0], fill.r, a) << 16) | (Blend(p[1], fill.g, a) << 8) |
                     Blend(p[2], fill.b, a);
        }
    }
}

void ComposeArgbRow(std::uint32_t* row, int width, std::uint32_t fillArgb) {
    const Fill fill(fillArgb);
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[x];
        const unsigned a = p >> 24;
        if (a == 255) {
            // The row is the output here, so an opaque pixel is already its result and is not
            // rewritten.
            continue;
        }
        row[x] = 0xFF000000u | (Blend((p >> 16) & 0xFF, fill.r, a) << 16) |
                 (Blend((p >> 8) & 0xFF, fill.g, a) << 8) | Blend(p & 0xFF, fill.b, a);
    }
}

void ComposePremultipliedRgbaRow(const std::uint8_t* rgba, int width, std::uint32_t fillArgb,
                                 std::uint32_t* out) {
    const Fill fill(fillArgb);
    for (int x = 0; x < width; ++x, rgba += 4) {
        std::uint8_t p[4];
        std::memcpy(p, rgba, 4);
        const unsigned a = p[3];
        out[x] = 0xFF000000u | (BlendPremultiplied(p[0], fill.r, a) << 16) |
                 (BlendPremultiplied(p[1], fill.g, a) << 8) | BlendPremultiplied(p[2], fill.b, a);
    }
}

}  // namespace vorkel::imaging
