#include "core/imaging/bmp/dib_pixels.h"

#include <bit>

#include "core/imaging/bmp/le_bytes.h"

namespace vorkel::imaging::bmp {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

void DecodeIndexedRow(const std::uint8_t* src, int width, int bits,
                      const std::vector<std::uint32_t>& palette, std::uint32_t* out) {
    const int perByte = 8 / bits;
    const auto mask = static_cast<std::uint32_t>((1 << bits) - 1);
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        const std::uint32_t index = (src[x / perByte] >> shift) & mask;
        out[x] = index < palette.size() ? palette[index] : kBlack;
    }
}

void DecodeMaskedRow(const std::uint8_t* src, int width, const MaskChannel (&channel)[3],
                     bool standardMasks, std::uint32_t* out) {
    if (standardMasks) {  // 0x00RRGGBB: only the unused byte changes
        for (int x = 0; x < width; ++x) {
            out[x] = ReadU32(src + 4 * static_cast<std::size_t>(x)) | 0xFF000000u;
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        const std::uint32_t value = ReadU32(src + 4 * static_cast<std::size_t>(x));
        out[x] = Rgb(channel[0](value), channel[1](value), channel[2](value));
    }
}

// 16-bit pixels have 65536 possible values: each is converted once.
std::vector<std::uint32_t> Table16(const MaskChannel (&channel)[3]) {
    std::vector<std::uint32_t> table(65536);
    for (std::uint32_t v = 0; v < table.size(); ++v) {
        table[v] = Rgb(channel[0](v), channel[1](v), channel[2](v));
    }
    return table;
}

void Decode16Row(const std::uint8_t* src, int width, const std::vector<std::uint32_t>& table,
                 std::uint32_t* out) {
    for (int x = 0; x < width; ++x) {
        out[x] = table[ReadU16(src + 2 * x)];
    }
}

void DecodeBgrRow(const std::uint8_t* src, int width, std::uint32_t* out) {
    for (int x = 0; x < width; ++x, src += 3) {
        out[x] = Rgb(src[2], src[1], src[0]);
    }
}

}  // namespace

MaskChannel::MaskChannel(std::uint32_t mask) : mask_(mask) {
    if (mask != 0) {
        shift_ = std::countr_zero(mask);
        max_ = mask >> shift_;
    }
    if (max_ != 0 && max_ <= 0xFFFF) {
        table_.resize(max_ + 1);
        for (std::uint32_t v = 0; v <= max_; ++v) {
            table_[v] = static_cast<std::uint8_t>(Scale(v, max_));
        }
    }
}

std::optional<Bitmap32> DecodeDibPixels(const DibHeader& header,
                                        const std::vector<std::uint32_t>& palette,
                                        const std::uint8_t* bits, std::size_t size) {
    Bitmap32 picture(header.width, header.height, kBlack);
    if (header.compression == DibCompression::Rle8 || header.compression == DibCompression::Rle4) {
        DecodeRle(header, palette, bits, size, picture);
        return picture;
    }
    if (header.requiredPixelBytes() > size) {
        return std::nullopt;
    }
    const MaskChannel channels[3] = {MaskChannel(header.masks[0]), MaskChannel(header.masks[1]),
                                     MaskChannel(header.masks[2])};
    const std::vector<std::uint32_t> table16 =
        header.bitCount == 16 ? Table16(channels) : std::vector<std::uint32_t>();
    const bool standardMasks =
        header.masks == std::array<std::uint32_t, 3>{0xFF0000u, 0xFF00u, 0xFFu};
    const std::uint64_t stride = header.stride();
    for (int fileRow = 0; fileRow < header.height; ++fileRow) {
        const std::uint8_t* src = bits + stride * static_cast<std::uint64_t>(fileRow);
        std::uint32_t* out = picture.row(header.topDown ? fileRow : header.height - 1 - fileRow);
        if (header.paletted()) {
            DecodeIndexedRow(src, header.width, header.bitCount, palette, out);
        } else if (header.bitCount == 24) {
            DecodeBgrRow(src, header.width, out);
        } else if (header.bitCount == 16) {
            Decode16Row(src, header.width, table16, out);
        } else {
            DecodeMaskedRow(src, header.width, channels, standardMasks, out);
        }
    }
    return picture;
}

}  // namespace vorkel::imaging::bmp
