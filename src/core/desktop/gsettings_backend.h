#pragma once

#include <QString>

#include "core/desktop/detection.h"
#include "core/desktop/wallpaper_result.h"

namespace vorkel::desktop {

// GNOME family, Cinnamon and MATE: the desktop's background schema through GSettings (GIO).
// GNOME and Cinnamon get a file URI in picture-uri (and picture-uri-dark where the schema has
// it), MATE the plain path in picture-filename; picture-options becomes "stretched". The desktops
// watch the file they show, so writing the same path again still shows the new picture.
// With `spanned` the picture covers the virtual desktop of all monitors ("spanned").
// `kind` must be Gnome, Cinnamon or Mate.
WallpaperResult SetGSettingsWallpaper(DesktopKind kind, const QString& path, bool spanned = false);

}  // namespace vorkel::desktop
