#pragma once

#include <cstdint>

#include <QByteArray>
#include <QImage>

namespace vorkel::testing {

// A little-endian grey TIFF, 8 bits a pixel, of one grey value, in strips of `rowsPerStrip`.
struct TiffRecipe {
    std::uint32_t width = 64;
    std::uint32_t height = 32;
    std::uint32_t rowsPerStrip = 8;
    bool deflate = false;
    std::uint8_t grey = 0x60;
    std::uint16_t bitsPerSample = 8;  // the declared depth (the data stays 8 bits a pixel)
    // Declared size instead of the real one (the strips keep the real size's data).
    std::uint32_t declaredWidth = 0;
    std::uint32_t declaredHeight = 0;
    // Declared compression instead of the real one (0: the real one).
    std::uint16_t declaredCompression = 0;
    // Every strip declared at the first strip's offset; only the first strip's data is written.
    bool stripsAtOneOffset = false;
};
QByteArray MakeTiff(const TiffRecipe& recipe);

// A grey 8-bit PNG declaring `declared` x `declared` pixels (0: its real size) whose image data
// holds `rows` rows of `width` pixels of 0x60 at zlib's best.
QByteArray MakePng(std::uint32_t width, std::uint32_t rows, std::uint32_t declared = 0);

// A PNG chunk: length, type, data and its CRC.
QByteArray PngChunk(const char* type, const QByteArray& data);

// An 8-bit PNG of `colourType` (0 grey, 2 RGB, 3 palette of 256 entries, 4 grey and alpha, 6
// RGBA) whose rows use the five filters in turn (row y filter y % 5) over bytes of noise (any
// bytes are a valid filtered row).
QByteArray MakeEveryFilterPng(std::uint8_t colourType, std::uint32_t width, std::uint32_t height);

// A `width` x `height` picture of noise in `format`, as Qt's writer saves it (rows filtered
// every way, image data in chunks of 8 KiB): alpha in bands of 5 columns (opaque, clear,
// varying), the lower half smooth; Indexed8 gets a palette of 40 entries, some of them
// transparent (tRNS).
QByteArray MakeNoisePng(QImage::Format format, int width, int height);

// A `width` x `height` picture of one colour (0xAARRGGBB) as libwebp's encoder writes it: lossy
// at quality 0, or lossless at its fastest level (0).
QByteArray MakePlainWebp(int width, int height, std::uint32_t argb, bool lossless);

}  // namespace vorkel::testing
