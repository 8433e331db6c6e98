#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/imaging/bitmap32.h"
#include "core/imaging/bmp/dib_header.h"

namespace vorkel::imaging::bmp {

// Decodes the pixel bits of a checked header into an opaque picture (alpha 0xFF: the composer
// draws pictures opaque, so alpha masks and unused bits are ignored). Indices beyond the palette
// are black. Uncompressed data must hold header.requiredPixelBytes() bytes, else nothing.
// RLE data is read as far as it goes: pixels it leaves undefined (deltas, early end) are black,
// runs past the row end are clipped.
[[nodiscard]] std::optional<Bitmap32> DecodeDibPixels(const DibHeader& header,
                                                      const std::vector<std::uint32_t>& palette,
                                                      const std::uint8_t* bits, std::size_t size);

// The RLE8 and RLE4 decoders (rows bottom-up into `target`, already black).
void DecodeRle(const DibHeader& header, const std::vector<std::uint32_t>& palette,
               const std::uint8_t* bits, std::size_t size, Bitmap32& target);

// One channel of a bit-field pixel: its mask's value scaled so that a full mask gives 255.
// Channels of up to 16 bits use a table (one division per possible value, not per pixel).
class MaskChannel {
  public:
    explicit MaskChannel(std::uint32_t mask);
    std::uint32_t operator()(std::uint32_t pixel) const {
        const std::uint32_t value = (pixel & mask_) >> shift_;
        return table_.empty() ? Scale(value, max_) : table_[value];
    }

  private:
    static std::uint32_t Scale(std::uint64_t value, std::uint64_t max) {
        return max == 0 ? 0 : static_cast<std::uint32_t>((value * 255 + max / 2) / max);
    }

    std::uint32_t mask_;
    int shift_ = 0;
    std::uint64_t max_ = 0;
    std::vector<std::uint8_t> table_;
};

}  // namespace vorkel::imaging::bmp
