#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/imaging/bitmap32.h"

namespace vorkel::imaging::bmp {

// Decodes a packed device-independent bitmap as metafile records carry it: an information header
// (core or 40-byte and later), its colour table, then the pixel bits. Nothing when it is invalid,
// beyond the limits or its declared data is missing.
[[nodiscard]] std::optional<Bitmap32> DecodePackedDib(const std::uint8_t* data, std::size_t size);

}  // namespace vorkel::imaging::bmp
