#pragma once

#include <QString>

#include "core/imaging/bitmap32.h"

namespace vorkel::compose::testing {

// Writes `picture` as a baseline JPEG (quality 95, 4:2:0) to `path`; false when it cannot.
bool WriteJpeg(const imaging::Bitmap32& picture, const QString& path);

}  // namespace vorkel::compose::testing
