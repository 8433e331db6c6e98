#pragma once

#include <QByteArray>
#include <QString>

#include "core/common/atomic_file.h"
#include "core/common/io_result.h"
#include "core/imaging/bitmap32.h"

namespace vorkel::compose {

// The wallpaper file's bytes: "BM" file header, 40-byte information header, 32 bits per pixel
// (blue, green, red, 0xFF), bottom-up rows.
QByteArray EncodeWallpaperBitmap(const imaging::Bitmap32& bitmap);

// Writes the wallpaper file atomically (temporary file beside it, then renamed over it); the
// folder is created with its parents first. A target that is not a regular file is refused or
// written in place, as `nonRegular` says (see AtomicFileWriter).
IoResult WriteWallpaperBitmap(const imaging::Bitmap32& bitmap, const QString& path,
                              NonRegularTarget nonRegular = NonRegularTarget::Refuse);

}  // namespace vorkel::compose
