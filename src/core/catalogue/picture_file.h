#pragma once

#include <QStringView>

namespace vorkel::catalogue {

// The one test of what counts as a picture: a name (or path) ending in ".jpg", ".jpeg", ".bmp" or
// ".wmf", without regard to letter case. Only the end of the text matters, so a bare extension
// such as ".jpg" passes too.
bool IsPictureFile(QStringView name);

}  // namespace vorkel::catalogue
