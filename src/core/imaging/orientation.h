#pragma once

#include <QSize>

#include "core/imaging/bitmap32.h"

namespace vorkel::imaging {

// The camera orientation of a picture as EXIF (and TIFF) number it: how the stored pixels must
// be turned or mirrored to show the picture upright. 1 is upright; 2 mirrored left-right; 3 turned
// 180; 4 mirrored top-bottom; 5 transposed; 6 to be turned 90 clockwise; 7 transversed; 8 to be
// turned 90 counter-clockwise. Any other number counts as 1.
using Orientation = int;
inline constexpr Orientation kUpright = 1;

// The number itself for 1..8, kUpright for anything else.
Orientation ValidOrientation(int value);

// The upright size of a picture stored at `stored` (5 to 8 swap the sides).
QSize UprightSize(QSize stored, Orientation orientation);

// Turns and mirrors `bitmap` in place from its stored orientation to upright.
void MakeUpright(Bitmap32& bitmap, Orientation orientation);

}  // namespace vorkel::imaging
