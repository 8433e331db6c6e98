#pragma once

#include <cstdint>

#include "core/imaging/bitmap32.h"

namespace vorkel::compose::testing {

// One colour per quadrant, so that a copy's corners show where it went and how it was mirrored.
inline constexpr std::uint32_t kTopLeft = 0xFFFF0000u;
inline constexpr std::uint32_t kTopRight = 0xFF00FF00u;
inline constexpr std::uint32_t kBottomLeft = 0xFF0000FFu;
inline constexpr std::uint32_t kBottomRight = 0xFFFFFF00u;

inline imaging::Bitmap32 QuadrantPicture(int width, int height) {
    imaging::Bitmap32 picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            const bool top = y < height / 2;
            picture.setPixel(
                x, y, top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight));
        }
    }
    return picture;
}

// A deterministic picture with every channel varying.
inline imaging::Bitmap32 NoisePicture(int width, int height) {
    imaging::Bitmap32 picture(width, height);
    std::uint32_t state = 12345u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            picture.setPixel(x, y, 0xFF000000u | (state >> 8));
        }
    }
    return picture;
}

}  // namespace vorkel::compose::testing
