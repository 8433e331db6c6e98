#pragma once

#include <optional>

#include <QIODevice>

#include "core/imaging/reader_types.h"

namespace vorkel::imaging::gif {

// Size of the logical screen from the GIF header. Refused with giflib's reason (at the byte it
// had read up to) when `in` is not a GIF, too large when the screen exceeds kMaxDecodedPixels.
PictureResult<PictureHeader> MeasureGif(QIODevice& in);

// The first frame on the logical screen: what the frame does not cover, and its transparent
// colour, show the fill colour. Later frames are never read. When the frame's data breaks off
// after some rows, those rows are shown (as browsers show a partly downloaded GIF); a frame
// without any row, or whose data is far too short for its size (data_bounds.h), fails the load.
PictureResult<DecodedPicture> LoadGif(QIODevice& in, const DecodeRequest& request);

}  // namespace vorkel::imaging::gif
