#pragma once

#include <cstdint>
#include <optional>

#include <QSize>
#include <QString>

#include "core/imaging/bitmap32.h"
#include "core/imaging/picture_formats.h"
#include "core/imaging/picture_result.h"

namespace vorkel::imaging {

// The format a file holds: the one its first bytes show (a file whose content and extension
// disagree is read by its content), else the one its extension names.
PictureFormat FormatOfFile(const QString& path);

// How a picture is read: `upright` applies its camera orientation (the EXIF orientation of JPEG,
// PNG, WebP and TIFF; HEIF's own turn and mirror), so that it is measured and loaded as image
// viewers show it; transparent parts are shown on `fillArgb`.
struct PictureReading {
    bool upright = true;
    std::uint32_t fillArgb = 0xFF000000u;
};

// A loaded picture. `bitmap` may be smaller than `originalSize` when the caller allowed a scaled
// decode (JPEG, WebP); `originalSize` is always the picture's own size.
struct LoadedPicture {
    Bitmap32 bitmap;
    QSize originalSize;
};

// Width and height of a picture without decoding its pixels, or why it does not load as a
// picture: absent, not a regular file, unreadable, content of no format we read, damaged (at the
// byte where it shows, when the reader knows it), beyond the limits of limits.h, or for BMP and
// WMF declared data missing. A JPEG is measured from its frame header alone, so damage in its
// entropy data shows only when it is loaded; the other formats likewise from the data before
// their pixels. The size is upright (camera orientation applied).
PictureResult<QSize> MeasurePicture(const QString& path);
// The same, upright only when `reading.upright`.
PictureResult<QSize> MeasurePictureWith(const QString& path, const PictureReading& reading);

// Loads a picture, opaque (alpha 0xFF; transparency shown on `reading.fillArgb`), upright when
// `reading.upright` (then `atLeast` and `originalSize` are upright too), or says why it does not
// load (as MeasurePicture does). When `atLeast` is given, a JPEG or WebP may be decoded at a scale
// M/8: the smallest that is still at least `atLeast` in both directions (a JPEG with reduced
// chroma only at 1/8, 2/8, 4/8 or 8/8), or smaller still when the picture would exceed the pixel
// limit. A JPEG with damaged but recoverable data (libjpeg warnings) loads with what could be
// decoded.
PictureResult<LoadedPicture> LoadPicture(const QString& path,
                                         std::optional<QSize> atLeast = std::nullopt,
                                         const PictureReading& reading = {});

}  // namespace vorkel::imaging
