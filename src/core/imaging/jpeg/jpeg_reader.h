#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

#include <QSize>

#include "core/imaging/picture.h"

namespace vorkel::imaging::jpeg {

// Where the JPEG stream comes from: bytes in memory, or an open file read only as far as needed.
struct JpegInput {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::FILE* file = nullptr;  // used when set

    static JpegInput FromMemory(const std::uint8_t* bytes, std::size_t count) {
        return {bytes, count, nullptr};
    }
    static JpegInput FromFile(std::FILE* f) { return {nullptr, 0, f}; }
};

// Size from the frame header alone (no entropy data is decoded). Nothing when the stream is not
// a JPEG libjpeg decodes (8-bit greyscale, YCbCr, RGB, CMYK or YCCK), declares more than
// kMaxDeclaredJpegPixels, or would need more than libjpeg's working-memory limit.
std::optional<QSize> MeasureJpeg(const JpegInput& input);

// Decodes the stream. Without `atLeast` the picture is decoded whole (nothing when it exceeds
// kMaxDecodedPixels); with it, at the scale ChooseScaleDenominator picks. Warnings from damaged
// data do not stop the decode: what libjpeg recovers is shown (missing parts are grey).
std::optional<LoadedPicture> LoadJpeg(const JpegInput& input, std::optional<QSize> atLeast);

// The DCT scale denominator (1, 2, 4 or 8) for a `full`-sized picture: 1 without `atLeast`;
// otherwise the largest whose output (each side divided, rounded up) still covers `atLeast`,
// made larger still while the output exceeds `maxPixels`. Nothing when even 1/8 (or, without
// `atLeast`, the whole picture) exceeds `maxPixels`.
std::optional<int> ChooseScaleDenominator(QSize full, std::optional<QSize> atLeast,
                                          std::int64_t maxPixels);

}  // namespace vorkel::imaging::jpeg
