#pragma once

#include <QString>

#include "core/common/io_result.h"

namespace vorkel::control {

// Whether a path handed from outside (`vorkel --set`, SetPicture on the session bus) names a
// picture file Vorkel may open: an absolute path to a regular file (a link to one counts) that
// this user can read. A folder, a pipe, a device or a socket is refused before anything opens it
// (reading a pipe or a device could block or never end); the reason names the path and why.
IoResult CheckPictureArgument(const QString& path);

}  // namespace vorkel::control
