#pragma once

#include <QImage>
#include <QString>

#include "core/desktop/wallpaper_result.h"

namespace vorkel::desktop {

// Plain X11: draws `image` (stretched to the screen when its size differs) into a pixmap of the
// root window's depth, on a connection of its own to `displayName` (empty: $DISPLAY), makes it
// the root window's background, publishes it in _XROOTPMAP_ID and ESETROOT_PMAP_ID and keeps it
// after this connection closes (RetainPermanent). The pixmap of the previous setter is released
// the way established root setters do it: when both properties name the same pixmap, its owner
// is killed. The X server forgets it all when the session ends (AppliedNotPersistent).
WallpaperResult SetX11RootWallpaper(const QString& displayName, const QImage& image);

}  // namespace vorkel::desktop
