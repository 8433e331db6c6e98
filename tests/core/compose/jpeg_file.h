#pragma once

#include <QString>

#include "core/imaging/bitmap32.h"

namespace vorkel::compose::testing {

// Writes `picture` as a baseline JPEG (quality 95; chroma at 4:2:0, or 4:4:4 with `fullChroma`)
// to `path`; false when it cannot.
bool WriteJpeg(const imaging::Bitmap32& picture, const QString& path, bool fullChroma = false);

}  // namespace vorkel::compose::testing
