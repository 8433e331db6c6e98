#include "bmp_maker.h"

namespace vorkel::testing {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> MakePackedDib(const BmpRecipe& s) {
    std::vector<std::uint8_t> out;
    Put32(out, s.headerSize);
    if (s.headerSize == 12) {
        Put16(out, static_cast<std::uint32_t>(s.width));
        Put16(out, static_cast<std::uint32_t>(s.height));
        Put16(out, 1);
        Put16(out, s.bitCount);
    } else {
        Put32(out, static_cast<std::uint32_t>(s.width));
        Put32(out, static_cast<std::uint32_t>(s.height));
        Put16(out, 1);
        Put16(out, s.bitCount);
        Put32(out, s.compression);
        Put32(out, s.imageBytes);
        Put32(out, 2835);
        Put32(out, 2835);
        Put32(out, s.coloursUsed);
        Put32(out, 0);
        std::size_t written = 40;
        if (s.headerSize == 40) {
            for (std::uint32_t m : s.masks) {
                Put32(out, m);
            }
        } else {
            for (std::uint32_t m : s.masks) {
                Put32(out, m);
                written += 4;
            }
            out.resize(out.size() + (s.headerSize - written), 0);
        }
    }
    for (std::uint32_t c : s.palette) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c >> 16));
        if (s.headerSize != 12) {
            out.push_back(0);
        }
    }
    out.insert(out.end(), s.pixels.begin(), s.pixels.end());
    return out;
}

std::vector<std::uint8_t> MakeBmp(const BmpRecipe& s) {
    const std::vector<std::uint8_t> dib = MakePackedDib(s);
    const auto offset =
        s.pixelOffset.value_or(static_cast<std::uint32_t>(14 + dib.size() - s.pixels.size()));
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(s.signature[0]),
                                  static_cast<std::uint8_t>(s.signature[1])};
    Put32(out, static_cast<std::uint32_t>(14 + dib.size()));
    Put32(out, 0);
    Put32(out, offset);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

}  // namespace vorkel::testing
