#pragma once

#include <QDBusConnection>
#include <QList>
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

// A picture file for one monitor, by the monitor's name as xfdesktop knows it (the output name).
struct MonitorFile {
    QString monitor;
    QString path;
};

// XFCE with a picture per monitor: every existing last-image of a listed monitor gets that
// monitor's file, those of monitors not listed (not connected now) get the first file (the
// primary monitor's); a listed monitor with none gets workspace0. image-style becomes 3
// everywhere. `files` must not be empty.
WallpaperResult SetXfceMonitorWallpapers(const QDBusConnection& bus,
                                         const QList<MonitorFile>& files);

}  // namespace vorkel::desktop
