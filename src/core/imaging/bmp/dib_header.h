#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/imaging/picture_result.h"

namespace vorkel::imaging::bmp {

enum class DibCompression { None, Rle8, Rle4, Bitfields };

// The information header of a device-independent bitmap (every version from the 12-byte OS/2
// core header to the 124-byte V5 header), checked: sizes above zero, depth and compression a
// pair this reader decodes, size within the pixel limit.
struct DibHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;  // rows, always positive
    bool topDown = false;
    int bitCount = 0;
    DibCompression compression = DibCompression::None;
    // Red, green and blue masks for 16 and 32 bits per pixel (defaults filled in for BI_RGB).
    std::array<std::uint32_t, 3> masks{};
    std::uint32_t declaredColours = 0;  // colour table entries the header declares (0: none said)
    std::uint32_t imageBytes = 0;       // biSizeImage, as declared
    int paletteEntryBytes = 4;          // 3 for the OS/2 core header
    std::size_t headerBytes = 0;  // header plus any masks that follow it: the palette starts here

    // Bytes per stored row of uncompressed pixels.
    std::uint64_t stride() const {
        return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) /
               32 * 4;
    }
    bool paletted() const { return bitCount <= 8; }
    // Bytes of pixel data the header requires: every row, the last without its padding. For RLE
    // the declared image size (0 when not declared).
    std::uint64_t requiredPixelBytes() const;
};

// Whether `dataBytes` of RLE data could plausibly describe the picture: a run codes at most 255
// pixels in 2 bytes, so data that could not cover its declared area even then is a
// decompression bomb (a 127-byte file declaring 60 million pixels), refused before allocating.
// Pictures of up to 2^20 pixels are never refused for this.
bool RleDataCanCover(const DibHeader& header, std::uint64_t dataBytes);

// Parses and checks the information header at the start of `data`; the error's offset counts
// from there.
PictureResult<DibHeader> ParseDibHeader(const std::uint8_t* data, std::size_t size);

// Reads `count` colour table entries at `data` (each `entryBytes` long, blue, green, red order)
// as opaque 0xFFRRGGBB.
std::vector<std::uint32_t> ReadPalette(const std::uint8_t* data, std::uint32_t count,
                                       int entryBytes);

}  // namespace vorkel::imaging::bmp
