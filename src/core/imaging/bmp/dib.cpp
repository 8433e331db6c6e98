#include "core/imaging/bmp/dib.h"

#include <algorithm>

#include "core/imaging/bmp/dib_header.h"
#include "core/imaging/bmp/dib_pixels.h"

namespace vorkel::imaging::bmp {

std::optional<Bitmap32> DecodePackedDib(const std::uint8_t* data, std::size_t size) {
    const auto header = ParseDibHeader(data, size);
    if (!header) {
        return std::nullopt;
    }
    // In a packed DIB the pixels follow the whole declared colour table.
    const std::uint64_t tableBytes = static_cast<std::uint64_t>(header->declaredColours) *
                                     static_cast<std::uint64_t>(header->paletteEntryBytes);
    const std::uint64_t pixelOffset = header->headerBytes + tableBytes;
    if (pixelOffset >= size) {
        return std::nullopt;
    }
    const std::uint64_t available = size - pixelOffset;
    const bool rle =
        header->compression == DibCompression::Rle8 || header->compression == DibCompression::Rle4;
    if (header->requiredPixelBytes() > available || (rle && !RleDataCanCover(*header, available))) {
        return std::nullopt;
    }
    const auto paletteCount = header->paletted() ? std::min<std::uint32_t>(header->declaredColours,
                                                                           1u << header->bitCount)
                                                 : 0u;
    const auto palette =
        ReadPalette(data + header->headerBytes, paletteCount, header->paletteEntryBytes);
    return DecodeDibPixels(*header, palette, data + pixelOffset,
                           static_cast<std::size_t>(available));
}

}  // namespace vorkel::imaging::bmp
