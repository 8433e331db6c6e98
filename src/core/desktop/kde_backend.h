#pragma once

#include <QDBusConnection>
#include <QList>
#include <QPoint>
#include <QString>

#include "core/desktop/wallpaper_result.h"

namespace vorkel::desktop {

// The Plasma script that shows the file at `path` stretched on every desktop. The file's URL
// is put into the script as a JSON string literal, so no path can change what the script does.
QString PlasmaWallpaperScript(const QString& path);

// KDE Plasma 5 and 6: runs PlasmaWallpaperScript through org.kde.plasmashell's evaluateScript
// on `bus`. Plasma keeps the choice in its own configuration.
WallpaperResult SetPlasmaWallpaper(const QDBusConnection& bus, const QString& path);

// A picture file for the desktops of one screen, the screen known by its top-left corner in
// Plasma's (logical) coordinates.
struct PlasmaScreenFile {
    QPoint origin;
    QString path;
};

// The Plasma script that shows each desktop (containment) the file of the screen it is on,
// stretched; desktops of a screen not listed get the first file. The files are put into the script
// as JSON.
QString PlasmaScreenWallpaperScript(const QList<PlasmaScreenFile>& files);

// Plasma with a picture per screen: runs PlasmaScreenWallpaperScript through evaluateScript.
WallpaperResult SetPlasmaScreenWallpapers(const QDBusConnection& bus,
                                          const QList<PlasmaScreenFile>& files);

}  // namespace vorkel::desktop
