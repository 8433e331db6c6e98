#pragma once

#include <QDBusConnection>
#include <QString>

#include "core/desktop/wallpaper_result.h"

namespace vorkel::desktop {

// The Plasma script that shows the file at `path` stretched on every desktop. The file's URL
// is put into the script as a JSON string literal, so no path can change what the script does.
QString PlasmaWallpaperScript(const QString& path);

// KDE Plasma 5 and 6: runs PlasmaWallpaperScript through org.kde.plasmashell's evaluateScript
// on `bus`. Plasma keeps the choice in its own configuration.
WallpaperResult SetPlasmaWallpaper(const QDBusConnection& bus, const QString& path);

}  // namespace vorkel::desktop
