#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include "core/desktop/wallpaper_result.h"

namespace vorkel::desktop {

// XFCE: xfconf over D-Bus (org.xfce.Xfconf), channel "xfce4-desktop". Every existing
// /backdrop/screen0/monitor<name>/workspace<n>/last-image gets `path`, and its image-style
// becomes 3 (xfdesktop's "stretched"). When there is none yet, workspace0 of each of
// `monitorNames` (the screens' output names) is created; with no names, "monitor0".
WallpaperResult SetXfceWallpaper(const QDBusConnection& bus, const QString& path,
                                 const QStringList& monitorNames);

}  // namespace vorkel::desktop
