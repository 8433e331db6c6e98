#pragma once

#include <cstdint>

namespace vorkel::imaging {

// How much compressed data a picture needs at the least, so that a file far too short for the
// size it declares is refused from its headers, before the picture is allocated: a tiny file
// declaring tens of millions of pixels would otherwise cost the whole bitmap and a decoder's pass
// over data that is not there. A file cut short by less loads with what it has.

// Most bytes one byte of deflate (zlib) data can give.
inline constexpr std::uint64_t kMaxDeflateExpansion = 1032;

// Compressed bytes that can give at least half of `needed` bytes when one byte gives at most
// `maxExpansion`; a file holding fewer is refused.
constexpr std::uint64_t LeastDataBytes(std::uint64_t needed, std::uint64_t maxExpansion) {
    return (needed + 2 * maxExpansion - 1) / (2 * maxExpansion);
}

}  // namespace vorkel::imaging
