// RLE8 and RLE4 pixel data: pairs (count, value) draw runs; a zero count escapes to end of line
// (0), end of bitmap (1), a delta move (2) or an absolute run of n pixels padded to 16 bits (n>=3).
#include "core/imaging/bmp/dib_pixels.h"

#include <algorithm>

namespace vorkel::imaging::bmp {
namespace {

class RleCanvas {
  public:
    RleCanvas(const std::vector<std::uint32_t>& palette, Bitmap32& target)
        : palette_(palette), target_(target) {}

    // Puts `count` pixels from the cursor rightwards, the i-th of palette index indexOf(i).
    // Pixels past the row end are dropped without being visited, so the work stays bounded by
    // the picture's size however long the runs are.
    template <typename IndexOf>
    void run(std::uint32_t count, IndexOf indexOf) {
        const auto width = static_cast<std::uint64_t>(target_.width());
        if (y_ < static_cast<std::uint64_t>(target_.height()) && x_ < width) {
            std::uint32_t* row = target_.row(target_.height() - 1 - static_cast<int>(y_));
            const std::uint64_t visible = std::min<std::uint64_t>(count, width - x_);
            for (std::uint32_t i = 0; i < visible; ++i) {
                const std::uint32_t index = indexOf(i);
                row[x_ + i] = index < palette_.size() ? palette_[index] : 0xFF000000u;
            }
        }
        x_ += count;
    }
    void endLine() {
        x_ = 0;
        ++y_;
    }
    void move(std::uint32_t dx, std::uint32_t dy) {
        x_ += dx;
        y_ += dy;
    }
    bool finished() const { return y_ >= static_cast<std::uint64_t>(target_.height()); }

  private:
    const std::vector<std::uint32_t>& palette_;
    Bitmap32& target_;
    std::uint64_t x_ = 0;  // 64 bits: deltas and long runs cannot wrap around
    std::uint64_t y_ = 0;  // counted from the bottom row
};

}  // namespace

void DecodeRle(const DibHeader& header, const std::vector<std::uint32_t>& palette,
               const std::uint8_t* bits, std::size_t size, Bitmap32& target) {
    const bool four = header.compression == DibCompression::Rle4;
    // A value byte holds one 8-bit index, or two 4-bit indices used alternately.
    const auto index = [four](std::uint8_t value, std::uint32_t i) -> std::uint32_t {
        return four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value;
    };
    RleCanvas canvas(palette, target);
    std::size_t at = 0;
    while (at + 2 <= size && !canvas.finished()) {
        const std::uint8_t count = bits[at];
        const std::uint8_t value = bits[at + 1];
        at += 2;
        if (count > 0) {
            canvas.run(count, [&](std::uint32_t i) { return index(value, i); });
            continue;
        }
        if (value == 0) {
            canvas.endLine();
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (at + 2 > size) {
                return;
            }
            canvas.move(bits[at], bits[at + 1]);
            at += 2;
        } else {
            // Absolute run: `value` pixels, then padding to an even number of bytes.
            const std::size_t bytes = four ? (value + 1u) / 2u : value;
            if (at + bytes > size) {
                return;
            }
            const std::uint8_t* run = bits + at;
            canvas.run(value, [&](std::uint32_t i) { return index(run[four ? i / 2 : i], i); });
            at += bytes + (bytes % 2);
        }
    }
}

}  // namespace vorkel::imaging::bmp
