#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/imaging/picture_result.h"

#include "core/imaging/bitmap32.h"
#include "core/imaging/bmp/dib_header.h"

namespace vorkel::imaging::bmp {

// Where the parts of a BMP file lie, checked against the file's size: the "BM" signature, a
// valid information header within the limits, the palette between the headers and the pixels,
// and the pixel data the header declares inside the file.
struct BmpLayout {
    DibHeader header;
    std::uint32_t paletteCount = 0;  // entries actually used (at most 2^bitCount)
    std::uint64_t pixelOffset = 0;
    std::uint64_t pixelBytes = 0;  // bytes of pixel data to read from pixelOffset
    std::uint64_t end() const { return pixelOffset + pixelBytes; }
};

// Bytes from the start of a file that always hold the file header, the longest information
// header with its masks and a full 256-entry palette.
inline constexpr std::size_t kBmpHeadBytes = 14 + 124 + 16 + 256 * 4;

// Parses a file from its first `headSize` bytes (at least kBmpHeadBytes, or the whole file) and
// its total size; the error says what is wrong and, for damage, at which byte of the file.
PictureResult<BmpLayout> ParseBmpLayout(const std::uint8_t* head, std::size_t headSize,
                                        std::uint64_t fileSize);

// Decodes a whole BMP file held in memory (at least up to layout.end()).
PictureResult<Bitmap32> DecodeBmp(const std::uint8_t* data, std::size_t size);

}  // namespace vorkel::imaging::bmp
