#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include <QSize>

#include "core/imaging/bitmap32.h"

namespace vorkel::imaging::wmf {

// The picture size of a Windows metafile (placeable or not) at 96 dots per inch, from its headers
// and, for a non-placeable file, the window extent its records set. Nothing when it does not load.
std::optional<QSize> MeasureWmf(const std::uint8_t* data, std::size_t size);

// Plays the metafile onto a white picture of MeasureWmf's size.
std::optional<Bitmap32> RenderWmf(const std::uint8_t* data, std::size_t size);

}  // namespace vorkel::imaging::wmf
