#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vorkel::testing {

// A small BMP file made in a test: the file header, an information header of `headerSize`
// bytes (12 = OS/2 core, 40 and up = Windows), masks after a 40-byte header when given, the
// palette (0xRRGGBB) and the pixel bytes exactly as listed.
struct BmpRecipe {
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t imageBytes = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> masks{};  // after a 40-byte header, or inside a longer one
    std::vector<std::uint32_t> palette{};
    std::vector<std::uint8_t> pixels{};
    std::optional<std::uint32_t> pixelOffset{};  // default: right after the palette
    char signature[2] = {'B', 'M'};
};

std::vector<std::uint8_t> MakeBmp(const BmpRecipe& recipe);

// The same without the 14-byte file header: a packed DIB as metafile records carry it.
std::vector<std::uint8_t> MakePackedDib(const BmpRecipe& recipe);

}  // namespace vorkel::testing
