#pragma once

#include <QStringView>

namespace vorkel::catalogue {

// The one test of what counts as a picture: a name (or path) ending in a dot and one of the
// extensions of imaging::PictureExtensions() (JPEG, PNG, WebP, HEIC/HEIF/AVIF, TIFF, GIF, BMP,
// WMF), without regard to letter case. Only the end of the text matters, so a bare extension
// such as ".jpg" passes too.
bool IsPictureFile(QStringView name);

}  // namespace vorkel::catalogue
