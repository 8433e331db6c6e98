#pragma once

#include <optional>

#include <QSize>
#include <QString>

#include "core/imaging/bitmap32.h"

namespace vorkel::imaging {

enum class PictureFormat { Unknown, Jpeg, Bmp, Wmf };

// The format named by a file's extension: .jpg, .jpeg, .bmp, .wmf in any letter case.
PictureFormat FormatFromExtension(const QString& path);

// A loaded picture. `bitmap` may be smaller than `originalSize` when the caller allowed a scaled
// decode (JPEG only); `originalSize` is always the picture's own size.
struct LoadedPicture {
    Bitmap32 bitmap;
    QSize originalSize;
};

// Width and height of a picture without decoding its pixels, or nothing when the file does not
// load as a picture (not a regular file, unreadable, content not of the format its extension
// names, invalid header, beyond the limits of limits.h, or for BMP and WMF declared data
// missing). A JPEG is measured from its frame header alone, so damage in its entropy data shows
// only when it is loaded. Sizes are as stored: EXIF orientation is not applied, here or when
// loading.
std::optional<QSize> MeasurePicture(const QString& path);

// Loads a picture, opaque (alpha 0xFF). When `atLeast` is given, a JPEG may be decoded at 1/2,
// 1/4 or 1/8 scale: the smallest that is still at least `atLeast` in both directions, or smaller
// still when the picture would exceed the pixel limit. A JPEG with damaged but recoverable data
// (libjpeg warnings) loads with what could be decoded. Nothing when it does not load.
std::optional<LoadedPicture> LoadPicture(const QString& path,
                                         std::optional<QSize> atLeast = std::nullopt);

}  // namespace vorkel::imaging
