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

PictureResult<BmpLayout> ParseBmpLayout(const std::uint8_t* head, std::size_t headSize,
                                        std::uint64_t fileSize) {
    using Kind = PictureError::Kind;
    const auto damaged = [](const char* what, std::uint64_t at) {
        return PictureError::Of(Kind::Damaged, QString::fromLatin1(what),
                                static_cast<std::int64_t>(at));
    };
    if (headSize > fileSize) {
        return damaged("file cut short", fileSize);
    }
    if (headSize < kFileHeaderBytes || head[0] != 'B' || head[1] != 'M') {
        return damaged("not a BMP file", 0);
    }
    const auto header = ParseDibHeader(head + kFileHeaderBytes, headSize - kFileHeaderBytes);
    if (!header) {
        return header.error().shifted(kFileHeaderBytes);
    }
    BmpLayout layout;
    layout.header = *header;
    layout.pixelOffset = ReadU32(head + 10);

    // The palette lies between the headers and the pixels; a short one is taken as it is.
    const std::uint64_t paletteStart = kFileHeaderBytes + header->headerBytes;
    if (layout.pixelOffset < paletteStart || layout.pixelOffset >= fileSize) {
        return damaged("pixel data offset outside the file", 10);
    }
    if (header->paletted()) {
        const std::uint64_t room = (layout.pixelOffset - paletteStart) /
                                   static_cast<std::uint64_t>(header->paletteEntryBytes);
        layout.paletteCount = static_cast<std::uint32_t>(
            std::min<std::uint64_t>({header->declaredColours, 1u << header->bitCount, room}));
        if (layout.paletteCount == 0) {
            return damaged("no colour table", paletteStart);
        }
    }

    const std::uint64_t available = fileSize - layout.pixelOffset;
    const bool rle =
        header->compression == DibCompression::Rle8 || header->compression == DibCompression::Rle4;
    if (rle) {
        // The declared compressed size must be there; without one, the rest of the file is read.
        if (header->imageBytes > available) {
            return damaged("pixel data cut short", fileSize);
        }
        layout.pixelBytes = std::min(header->imageBytes != 0 ? header->imageBytes : available,
                                     MaxRleBytes(*header));
        if (!RleDataCanCover(*header, layout.pixelBytes)) {
            return damaged("too little RLE data for the picture size", layout.pixelOffset);
        }
    } else {
        layout.pixelBytes = header->requiredPixelBytes();
        if (layout.pixelBytes > available) {
            return damaged("pixel data cut short", fileSize);
        }
    }
    return layout;
}

PictureResult<Bitmap32> DecodeBmp(const std::uint8_t* data, std::size_t size) {
    const auto layout = ParseBmpLayout(data, size, size);
    if (!layout) {
        return layout.failure<Bitmap32>();
    }
    const auto palette = ReadPalette(data + kFileHeaderBytes + layout->header.headerBytes,
                                     layout->paletteCount, layout->header.paletteEntryBytes);
    auto pixels = DecodeDibPixels(layout->header, palette, data + layout->pixelOffset,
                                  static_cast<std::size_t>(layout->pixelBytes));
    if (!pixels) {
        return PictureError::Of(PictureError::Kind::Damaged, QStringLiteral("pixel data cut short"),
                                static_cast<std::int64_t>(size));
    }
    return std::move(*pixels);
}

}  // namespace vorkel::imaging::bmp
