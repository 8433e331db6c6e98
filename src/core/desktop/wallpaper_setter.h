#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QString>
#include <QStringList>

#include "core/desktop/detection.h"
#include "core/desktop/wallpaper_result.h"
#include "core/imaging/bitmap32.h"

namespace vorkel::desktop {

// The desktop to talk to and how to reach it.
struct DesktopTarget {
    DesktopKind kind = DesktopKind::Unknown;
    QDBusConnection bus = QDBusConnection(QString());  // Plasma, XFCE
    QString x11Display;                                // plain X11; empty: $DISPLAY
    QStringList monitorNames;                          // XFCE, when it has no backdrop yet

    // This session's desktop: detected from the environment and the session bus's owned names;
    // the monitors are the screens' names when a QGuiApplication exists.
    static DesktopTarget Current();
};

// "Vorkel.bmp" in `dataFolder` (with or without its trailing "/").
QString WallpaperFilePath(const QString& dataFolder);

// Writes `bitmap` as Vorkel.bmp in `dataFolder` (the folder is created first; the file is
// replaced atomically) and then hands the file to the desktop; nothing reaches the desktop
// when the file cannot be written (Failed, with the reason).
WallpaperResult SetDesktopWallpaper(const imaging::Bitmap32& bitmap, const QString& dataFolder,
                                    const DesktopTarget& target = DesktopTarget::Current());

// Hands an existing wallpaper file to the desktop. `pixels`, when given, are the file's
// picture (spares reading it back where the pixels themselves are sent, on plain X11).
WallpaperResult ShowWallpaperFile(const QString& path, const DesktopTarget& target,
                                  const QImage& pixels = {});

// True for desktops that forget the wallpaper when the session ends: plain X11 and sway.
bool DesktopForgetsWallpaper(DesktopKind kind);

// To be called once at start-up: where the desktop forgets the wallpaper, or (LXQt) stored
// Vorkel's wallpaper in a way that does not show it (PcmanfmQtLostWallpaper), shows the existing
// Vorkel.bmp of `dataFolder` again. Elsewhere, or when there is no Vorkel.bmp yet, does nothing
// and returns Applied.
WallpaperResult RestoreWallpaperAtStartup(const QString& dataFolder,
                                          const DesktopTarget& target = DesktopTarget::Current());

}  // namespace vorkel::desktop
