#pragma once

#include <optional>

#include <QIODevice>

#include "core/imaging/reader_types.h"

namespace vorkel::imaging::heif {

// Size of the primary image (HEIC, AVIF and other HEIF files) from the file's boxes, without
// decoding: as shown, after its own turn, mirror and crop when `upright`, else as stored.
// Refused with libheif's message when it does not read the file (unsupported for a codec or
// feature it lacks), too large beyond kMaxDecodedPixels. An
// embedded thumbnail is never taken for the picture.
PictureResult<PictureHeader> MeasureHeif(QIODevice& in, bool upright);

// Decodes the primary image to 8 bits per channel; alpha is shown on the fill colour. The
// picture's transformations are applied when `request.upright` (the orientation reported is
// then always upright: HEIF files carry theirs as transformations, not as an EXIF tag).
PictureResult<DecodedPicture> LoadHeif(QIODevice& in, const DecodeRequest& request);

}  // namespace vorkel::imaging::heif
