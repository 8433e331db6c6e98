#pragma once

#include <optional>

#include <QIODevice>

#include "core/imaging/reader_types.h"

namespace vorkel::imaging::png {

// Size and orientation (an eXIf chunk before the image data) from the chunks before the image
// data. Refused (with libspng's reason, at the byte it had read up to) when `in` is not a PNG
// libspng reads, or too large when the picture exceeds kMaxDecodedPixels (PNG has no scaled
// decode).
PictureResult<PictureHeader> MeasurePng(QIODevice& in);

// Decodes the whole picture (every bit depth and colour type, interlaced or not; transparency
// from alpha or tRNS is shown on the fill colour). The pixel limit is checked before anything is
// allocated, and image data far too short for it is refused before the picture is allocated.
// Damaged data (a bad CRC of a critical chunk, truncated image data) fails the load.
PictureResult<DecodedPicture> LoadPng(QIODevice& in, const DecodeRequest& request);

}  // namespace vorkel::imaging::png
