#include "core/imaging/bmp/dib_header.h"

#include <limits>

#include "core/imaging/bmp/le_bytes.h"
#include "core/imaging/limits.h"

namespace vorkel::imaging::bmp {
namespace {

// BI_* compression codes of the information header.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

bool IsKnownHeaderSize(std::uint32_t size) {
    switch (size) {
        case 12:   // OS/2 v1 and Windows 2 core header
        case 16:   // OS/2 v2, shortened
        case 40:   // Windows 3 (and OS/2 v2 cut to 40 bytes, the same thing)
        case 52:   // with RGB masks
        case 56:   // with RGBA masks
        case 64:   // OS/2 v2, full
        case 108:  // V4
        case 124:  // V5
            return true;
        default:
            return false;
    }
}

bool IsValidDepth(int bits, DibCompression compression) {
    switch (compression) {
        case DibCompression::None:
            return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
                   bits == 32;
        case DibCompression::Rle8:
            return bits == 8;
        case DibCompression::Rle4:
            return bits == 4;
        case DibCompression::Bitfields:
            return bits == 16 || bits == 32;
    }
    return false;
}

// Maps the compression field; OS/2 v2 reuses 3 and 4 for Huffman 1D and RLE24, which are refused.
std::optional<DibCompression> CompressionOf(std::uint32_t code, bool os2v2) {
    switch (code) {
        case kBiRgb:
            return DibCompression::None;
        case kBiRle8:
            return DibCompression::Rle8;
        case kBiRle4:
            return DibCompression::Rle4;
        case kBiBitfields:
            return os2v2 ? std::nullopt : std::optional(DibCompression::Bitfields);
        case kBiAlphaBitfields:
            return DibCompression::Bitfields;
        default:  // JPEG, PNG, RLE24, CMYK variants: not pictures we draw
            return std::nullopt;
    }
}

}  // namespace

std::uint64_t DibHeader::requiredPixelBytes() const {
    if (compression == DibCompression::Rle8 || compression == DibCompression::Rle4) {
        return imageBytes;
    }
    const std::uint64_t lastRow =
        (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 7) / 8;
    return stride() * static_cast<std::uint64_t>(height - 1) + lastRow;
}

bool RleDataCanCover(const DibHeader& header, std::uint64_t dataBytes) {
    constexpr std::uint64_t kAlwaysAllowedPixels = std::uint64_t{1} << 20;
    constexpr std::uint64_t kMaxPixelsPerByte = 128;  // 255 pixels in a 2-byte run, rounded up
    const auto pixels =
        static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height);
    return pixels <= kAlwaysAllowedPixels || pixels <= dataBytes * kMaxPixelsPerByte;
}

PictureResult<DibHeader> ParseDibHeader(const std::uint8_t* data, std::size_t size) {
    using Kind = PictureError::Kind;
    const auto damaged = [](const char* what, std::int64_t at) {
        return PictureError::Of(Kind::Damaged, QString::fromLatin1(what), at);
    };
    if (size < 4) {
        return damaged("information header cut short", 0);
    }
    const std::uint32_t headerSize = ReadU32(data);
    if (!IsKnownHeaderSize(headerSize)) {
        return damaged("unknown information header size", 0);
    }
    if (headerSize > size) {
        return damaged("information header cut short", static_cast<std::int64_t>(size));
    }
    DibHeader h;
    h.headerBytes = headerSize;
    std::int64_t height = 0;
    std::uint32_t compressionCode = kBiRgb;
    std::uint32_t coloursUsed = 0;
    if (headerSize == 12) {
        h.width = ReadU16(data + 4);
        height = ReadU16(data + 6);
        h.bitCount = ReadU16(data + 10);
        h.paletteEntryBytes = 3;
    } else {
        h.width = ReadI32(data + 4);
        height = ReadI32(data + 8);
        h.bitCount = ReadU16(data + 14);
        if (headerSize >= 40) {
            compressionCode = ReadU32(data + 16);
            h.imageBytes = ReadU32(data + 20);
            coloursUsed = ReadU32(data + 32);
        }
    }
    const auto compression = CompressionOf(compressionCode, headerSize == 16 || headerSize == 64);
    if (!compression) {
        return PictureError::Of(Kind::Unsupported,
                                QStringLiteral("BMP compression %1").arg(compressionCode));
    }
    h.compression = *compression;

    // Height: negative means top-down rows; INT32_MIN has no positive counterpart.
    if (height == std::numeric_limits<std::int32_t>::min()) {
        return damaged("invalid height", 8);
    }
    h.topDown = height < 0;
    h.height = static_cast<std::int32_t>(height < 0 ? -height : height);
    const bool rle = h.compression == DibCompression::Rle8 || h.compression == DibCompression::Rle4;
    if (h.width <= 0 || h.height <= 0) {
        return damaged("width or height of zero", 4);
    }
    if (rle && h.topDown) {
        return damaged("top-down rows with RLE compression", 8);
    }
    if (!IsValidDepth(h.bitCount, h.compression)) {
        return PictureError::Of(Kind::Unsupported,
                                QStringLiteral("BMP of %1 bits per pixel").arg(h.bitCount));
    }
    if (static_cast<std::int64_t>(h.width) * h.height > kMaxDecodedPixels) {
        return PictureError::Of(Kind::TooLarge,
                                QStringLiteral("%1 x %2 pixels").arg(h.width).arg(h.height));
    }

    if (h.compression == DibCompression::Bitfields) {
        // Masks live in the header from 52 bytes on; a 40-byte header is followed by them.
        std::size_t at = 40;
        if (headerSize < 52) {
            const std::size_t maskCount = compressionCode == kBiAlphaBitfields ? 4 : 3;
            h.headerBytes = headerSize + 4 * maskCount;
            if (h.headerBytes > size) {
                return damaged("colour masks cut short", static_cast<std::int64_t>(size));
            }
        }
        for (auto& mask : h.masks) {
            mask = ReadU32(data + at);
            at += 4;
        }
    } else if (h.bitCount == 16) {
        h.masks = {0x7C00u, 0x03E0u, 0x001Fu};
    } else if (h.bitCount == 32) {
        h.masks = {0xFF0000u, 0x00FF00u, 0x0000FFu};
    }

    if (coloursUsed != 0) {
        h.declaredColours = coloursUsed;
    } else if (h.paletted()) {
        h.declaredColours = 1u << h.bitCount;
    }
    return h;
}

std::vector<std::uint32_t> ReadPalette(const std::uint8_t* data, std::uint32_t count,
                                       int entryBytes) {
    std::vector<std::uint32_t> palette(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e =
            data + static_cast<std::size_t>(i) * static_cast<std::size_t>(entryBytes);
        palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(e[2]) << 16) |
                     (static_cast<std::uint32_t>(e[1]) << 8) | e[0];
    }
    return palette;
}

}  // namespace vorkel::imaging::bmp
