#pragma once

#include <optional>

#include <QIODevice>

#include "core/imaging/reader_types.h"

namespace vorkel::imaging::tiff {

// Size and orientation tag of the first image of a TIFF file, from its first directory. Refused,
// with libtiff's first error message where it gave one: damaged when libtiff does not read the
// file or its strips or tiles are far too short for its size (see data_bounds.h), unsupported
// when libtiff cannot turn that image into RGBA, too large beyond kMaxDecodedPixels.
PictureResult<PictureHeader> MeasureTiff(QIODevice& in);

// Decodes the first image through libtiff's RGBA interface (every photometric interpretation and
// compression libtiff reads); alpha is shown on the fill colour. Rows come as stored; the
// orientation tag is reported, not applied. Damaged data fails the load.
PictureResult<DecodedPicture> LoadTiff(QIODevice& in, const DecodeRequest& request);

}  // namespace vorkel::imaging::tiff
