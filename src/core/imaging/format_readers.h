#pragma once

#include <optional>

#include <QIODevice>
#include <QSize>

#include "core/imaging/picture_formats.h"
#include "core/imaging/reader_types.h"

namespace vorkel::imaging {

// The readers of the formats behind a QIODevice (PNG, WebP, HEIF, TIFF, GIF), chosen by
// `format`; nothing for the other formats.
bool HasDeviceReader(PictureFormat format);

// The picture's size from its header: upright (its camera orientation applied) when `upright`,
// else as stored; the reader's reason when it does not measure.
PictureResult<QSize> MeasureWithReader(PictureFormat format, QIODevice& in, bool upright);

// The decoded picture, upright when `request.upright` (then `atLeast` is meant upright too), as
// stored otherwise. `originalSize` is the full size in the same orientation as the bitmap.
struct OrientedPicture {
    Bitmap32 bitmap;
    QSize originalSize;
};
PictureResult<OrientedPicture> LoadWithReader(PictureFormat format, QIODevice& in,
                                              DecodeRequest request);

// Applies `orientation` to a decoded bitmap and its full size when `upright`.
OrientedPicture Orient(Bitmap32 bitmap, QSize storedSize, Orientation orientation, bool upright);

// A request for the stored orientation: `atLeast` given upright is transposed for 5 to 8.
std::optional<QSize> StoredAtLeast(std::optional<QSize> uprightAtLeast, Orientation orientation,
                                   bool upright);

}  // namespace vorkel::imaging
