#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include <QSize>

#include "core/imaging/bitmap32.h"
#include "core/imaging/picture_result.h"

namespace vorkel::imaging::wmf {

// The picture size of a Windows metafile (placeable or not) at 96 dots per inch, from its headers
// and, for a non-placeable file, the window extent its records set. An error when it does not
// load: not a metafile (damaged at byte 0), records cut short (damaged at the first record that
// does not fit).
//
// Placeable files: the bounding box at its units per inch converted to 96 dpi, rounded.
// Non-placeable files: the first window extent the records set, one logical unit to a pixel; a
// file that sets none measures the extent of what it draws. A file loads when its headers are
// valid and its records, each inside the file, reach the end record. Needs no QGuiApplication.
PictureResult<QSize> MeasureWmf(const std::uint8_t* data, std::size_t size);

// Plays the metafile onto a white picture of MeasureWmf's size. A size beyond the pixel limit
// (kMaxDecodedPixels, 32767 a side) is scaled down to fit, keeping its proportions. Text is drawn
// only when the process has a QGuiApplication (fonts need one); without it text is left out.
PictureResult<Bitmap32> RenderWmf(const std::uint8_t* data, std::size_t size);

// Plays the metafile onto a white picture of `outputSize` (the picture stretched to fill it).
// An error when it does not load or `outputSize` is empty or beyond the pixel limit (TooLarge).
PictureResult<Bitmap32> RenderWmfAtSize(const std::uint8_t* data, std::size_t size,
                                        QSize outputSize);

}  // namespace vorkel::imaging::wmf
