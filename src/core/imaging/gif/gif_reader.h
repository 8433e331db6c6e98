#pragma once

#include <optional>

#include <QIODevice>

#include "core/imaging/reader_types.h"

namespace vorkel::imaging::gif {

// Size of the logical screen from the GIF header. Nothing when `in` is not a GIF or the screen
// exceeds kMaxDecodedPixels.
std::optional<PictureHeader> MeasureGif(QIODevice& in);

// The first frame on the logical screen: what the frame does not cover, and its transparent
// colour, show the fill colour. Later frames are never read. When the frame's data breaks off
// after some rows, those rows are shown (as browsers show a partly downloaded GIF); a frame
// without any row fails the load.
std::optional<DecodedPicture> LoadGif(QIODevice& in, const DecodeRequest& request);

}  // namespace vorkel::imaging::gif
