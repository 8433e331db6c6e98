#pragma once

#include <optional>

#include <QIODevice>

#include "core/imaging/reader_types.h"

namespace vorkel::imaging::webp {

// Size (the canvas) from the first bytes, and the orientation from an EXIF chunk, found by
// reading only chunk headers. Refused with libwebp's status when `in` is not a WebP file it
// reads.
PictureResult<PictureHeader> MeasureWebp(QIODevice& in);

// Decodes the picture (lossy, lossless, with alpha; of an animation its first frame as shown).
// With `request.atLeast` a still picture is decoded scaled by M/8 (the JPEG reader's choice)
// while it still covers that size; beyond kMaxDecodedPixels it loads only scaled. Damaged data
// fails the load; lossy data far too short for its size fails before the picture is allocated.
PictureResult<DecodedPicture> LoadWebp(QIODevice& in, const DecodeRequest& request);

}  // namespace vorkel::imaging::webp
