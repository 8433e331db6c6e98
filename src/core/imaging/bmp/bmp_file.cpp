#include "core/imaging/bmp/bmp_file.h"

#include <algorithm>

#include "core/imaging/bmp/dib_pixels.h"
#include "core/imaging/bmp/le_bytes.h"

namespace vorkel::imaging::bmp {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;

// RLE data never needs more than two bytes a pixel plus an end-of-line pair a row; anything
// beyond that in the file is not read.
std::uint64_t MaxRleBytes(const DibHeader& h) {
    const auto w = static_cast<std::uint64_t>(h.width);
    const auto rows = static_cast<std::uint64_t>(h.height);
    return 2 * w * rows + 2 * rows + 2;
}

}  // namespace

std::optional<BmpLayout> ParseBmpLayout(const std::uint8_t* head, std::size_t headSize,
                                        std::uint64_t fileSize) {
    if (headSize < kFileHeaderBytes || head[0] != 'B' || head[1] != 'M' || headSize > fileSize) {
        return std::nullopt;
    }
    const auto header = ParseDibHeader(head + kFileHeaderBytes, headSize - kFileHeaderBytes);
    if (!header) {
        return std::nullopt;
    }
    BmpLayout layout;
    layout.header = *header;
    layout.pixelOffset = ReadU32(head + 10);

    // The palette lies between the headers and the pixels; a short one is taken as it is.
    const std::uint64_t paletteStart = kFileHeaderBytes + header->headerBytes;
    if (layout.pixelOffset < paletteStart || layout.pixelOffset >= fileSize) {
        return std::nullopt;
    }
    if (header->paletted()) {
        const std::uint64_t room = (layout.pixelOffset - paletteStart) /
                                   static_cast<std::uint64_t>(header->paletteEntryBytes);
        layout.paletteCount = static_cast<std::uint32_t>(
            std::min<std::uint64_t>({header->declaredColours, 1u << header->bitCount, room}));
        if (layout.paletteCount == 0) {
            return std::nullopt;
        }
    }

    const std::uint64_t available = fileSize - layout.pixelOffset;
    const bool rle =
        header->compression == DibCompression::Rle8 || header->compression == DibCompression::Rle4;
    if (rle) {
        // The declared compressed size must be there; without one, the rest of the file is read.
        if (header->imageBytes > available) {
            return std::nullopt;
        }
        layout.pixelBytes = std::min(header->imageBytes != 0 ? header->imageBytes : available,
                                     MaxRleBytes(*header));
        if (!RleDataCanCover(*header, layout.pixelBytes)) {
            return std::nullopt;
        }
    } else {
        layout.pixelBytes = header->requiredPixelBytes();
        if (layout.pixelBytes > available) {
            return std::nullopt;
        }
    }
    return layout;
}

std::optional<Bitmap32> DecodeBmp(const std::uint8_t* data, std::size_t size) {
    const auto layout = ParseBmpLayout(data, size, size);
    if (!layout) {
        return std::nullopt;
    }
    const auto palette = ReadPalette(data + kFileHeaderBytes + layout->header.headerBytes,
                                     layout->paletteCount, layout->header.paletteEntryBytes);
    return DecodeDibPixels(layout->header, palette, data + layout->pixelOffset,
                           static_cast<std::size_t>(layout->pixelBytes));
}

}  // namespace vorkel::imaging::bmp
