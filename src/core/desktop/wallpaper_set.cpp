/*
 * Builds one bitmap that covers every monitor and hands it to the desktop in whatever form the
 * desktop's abilities allow. ComposeWallpaperSet and WallpaperSetOf fix the bitmap's rectangle in
 * desktop coordinates, and region cuts one monitor's part back out by that same rectangle.
 * SetDesktopWallpaperSet consults AbilitiesOf and takes one of three routes: it writes the whole
 * bitmap once for spanning desktops, it writes one file per monitor for the XFCE, Plasma and sway
 * helpers, or it passes the primary monitor's region to SetDesktopWallpaper. CurrentMonitors
 * supplies the monitor list that the other functions take.
 */
#include "core/desktop/wallpaper_set.h"

#include <memory>
#include <vector>

#include <QDir>

#include "core/compose/wallpaper_bitmap.h"
#include "core/desktop/backend_abilities.h"
#include "core/desktop/data_folder.h"
#include "core/desktop/gsettings_backend.h"
#include "core/desktop/handover_link.h"
#include "core/desktop/kde_backend.h"
#include "core/desktop/sway_backend.h"
#include "core/desktop/x11_root_backend.h"
#include "core/desktop/xfce_backend.h"

namespace vorkel::desktop {

namespace {

// The virtual desktop from its origin, so that positions in it are the monitors' own.
QRect VirtualDesktopFromOrigin(const MonitorList& monitors) {
    // Example: a single monitor area (1920,0,1920×1080) grows to (0,0,3840×1080), and
    // (-1920,0)…(1919,1079) stays as it is. So the rectangle always contains (0,0), and bitmap
    // pixel (x,y) lies at desktop point topLeft+(x,y). When the monitors' rectangle is empty, the
    // result is a null QRect.
    const QRect all = VirtualDesktop(monitors);
    return all.isEmpty() ? QRect() : QRect(QPoint(0, 0), all.bottomRight()).united(all);
}

// sway: each output its file (swaybg reads the file anew each time).
WallpaperResult ShowSwayOutputFiles(const QList<MonitorFile>& files) {
    // With an empty list nothing is called and Applied is returned. Otherwise the result is that
    // of the last output tried.
    WallpaperResult result = WallpaperResult::Applied();
    for (const MonitorFile& file : files) {
        result = SetSwayWallpaper(file.path, file.monitor);
        // Stops at the first output sway refuses, so later outputs keep their old background and
        // the failure is returned.
        if (!result.applied()) {
            break;
        }
    }
    return result;
}

// XFCE and Plasma ignore a path they already show, so each file goes under a new name (`files`
// are changed to those names before `show` is called).
WallpaperResult ShowUnderNewNames(
    QList<MonitorFile> files,
    const std::function<WallpaperResult(const QList<MonitorFile>&)>& show) {
    // Each link stays alive in this vector until the function returns, so the new names are still
    // there while `show` runs.
    std::vector<std::unique_ptr<HandoverLink>> links;
    for (MonitorFile& file : files) {
        links.push_back(std::make_unique<HandoverLink>(file.path));
        file.path = links.back()->path();
    }
    // `files` is this function's own copy, so the caller's list keeps the original paths.
    const WallpaperResult result = show(files);
    // The links are accepted only when the desktop took the files. On failure they are left
    // unaccepted.
    if (result.applied()) {
        for (const auto& link : links) {
            link->accept();
        }
    }
    return result;
}

// Plasma knows its screens by their top-left corners in logical coordinates.
WallpaperResult ShowPlasmaScreenFiles(const QDBusConnection& bus, const MonitorList& monitors,
                                      const QList<MonitorFile>& files) {
    // Relies on files[i] belonging to monitors[i]; SetDesktopWallpaperSet builds `files` in the
    // order of set.monitors.
    QList<PlasmaScreenFile> screens;
    for (int i = 0; i < files.size(); ++i) {
        // A ratio of zero or less is treated as 1. Example: a monitor at pixel (3840,0) with ratio
        // 2 is Plasma's screen at (1920,0).
        const double ratio = monitors[i].devicePixelRatio > 0 ? monitors[i].devicePixelRatio : 1.0;
        const QPoint origin = monitors[i].geometry.topLeft();
        screens.append(
            {QPoint(qRound(origin.x() / ratio), qRound(origin.y() / ratio)), files[i].path});
    }
    return SetPlasmaScreenWallpapers(bus, screens);
}

WallpaperResult WriteThen(const imaging::Bitmap32& bitmap, const QString& path,
                          const std::function<WallpaperResult()>& show) {
    // `show` runs only after the file has been written; a write error is returned as Failed and
    // the desktop is not touched.
    if (const IoResult written = compose::WriteWallpaperBitmap(bitmap, path); !written) {
        return WallpaperResult::Failed(written.error);
    }
    return show();
}

}  // namespace

imaging::Bitmap32 WallpaperSet::region(int index) const {
    // An index outside the monitor list gives an empty bitmap.
    if (index < 0 || index >= monitors.size()) {
        return {};
    }
    // The monitor's geometry is moved into bitmap coordinates. Example: virtualDesktop (-1920,0)
    // and monitor (0,0,1920×1080) give area (1920,0,1920×1080).
    const QRect area = monitors[index].geometry.translated(-virtualDesktop.topLeft());
    imaging::Bitmap32 out(area.width(), area.height());
    out.copyFrom(bitmap, area, QPoint(0, 0));
    return out;
}

WallpaperSet WallpaperSetOf(const MonitorList& monitors, imaging::Bitmap32 bitmap) {
    WallpaperSet set;
    set.monitors = monitors;
    // With one monitor the bitmap is that monitor's own composition, so its geometry is used as is
    // and region(0) starts at (0,0) even when the monitor is not at the origin. With several, the
    // rectangle must match the one ComposeWallpaperSet laid the parts into.
    set.virtualDesktop =
        monitors.size() == 1 ? monitors.first().geometry : VirtualDesktopFromOrigin(monitors);
    set.bitmap = std::move(bitmap);
    return set;
}

WallpaperSet ComposeWallpaperSet(
    const MonitorList& monitors,
    const std::function<imaging::Bitmap32(const Monitor&)>& composeFor) {
    // A single monitor's composition is used directly, with no black frame around it.
    if (monitors.size() == 1) {
        return WallpaperSetOf(monitors, composeFor(monitors.first()));
    }
    const QRect all = VirtualDesktopFromOrigin(monitors);
    // Opaque black fills whatever no monitor covers, including the area added to reach the origin.
    imaging::Bitmap32 bitmap(all.width(), all.height(), 0xFF000000u);
    for (const Monitor& monitor : monitors) {
        const imaging::Bitmap32 part = composeFor(monitor);
        // Each part is placed at its monitor's offset from the bitmap's top-left, the inverse of
        // the translation in region.
        bitmap.copyFrom(part, QRect(0, 0, part.width(), part.height()),
                        monitor.geometry.topLeft() - all.topLeft());
    }
    return WallpaperSetOf(monitors, std::move(bitmap));
}

QString MonitorWallpaperFilePath(const QString& dataFolder, const QString& monitorName) {
    QString safe = monitorName;
    for (QChar& c : safe) {
        // Only ASCII letters and digits pass, so an accented letter becomes '_', and each half of
        // a surrogate pair becomes its own '_'. Examples: "DP-1" gives Vorkel-DP-1.bmp and "HDMI
        // 1" gives Vorkel-HDMI_1.bmp.
        const bool plain = (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('-') ||
                           c == QLatin1Char('_');
        if (!plain) {
            c = QLatin1Char('_');
        }
    }
    return QDir(dataFolder).filePath(QStringLiteral("Vorkel-") + safe + QStringLiteral(".bmp"));
}

WallpaperResult SetDesktopWallpaperSet(const WallpaperSet& set, const QString& dataFolder,
                                       const DesktopTarget& target) {
    // Zero or one monitor takes the single-file path with the whole bitmap.
    if (set.monitors.size() <= 1) {
        return SetDesktopWallpaper(set.bitmap, dataFolder, target);
    }
    if (const IoResult made = CreateDataFolder(dataFolder); !made) {
        return WallpaperResult::Failed(made.error);
    }
    const QString path = WallpaperFilePath(dataFolder);
    const BackendAbilities abilities = AbilitiesOf(target.kind);
    if (abilities.spanning) {
        // Vorkel.bmp is written on X11 too, although there the pixels are sent directly and the
        // file is not read.
        return WriteThen(set.bitmap, path, [&] {
            return target.kind == DesktopKind::X11
                       ? SetX11RootWallpaper(target.x11Display, set.bitmap.toImage())
                       : SetGSettingsWallpaper(target.kind, path, /*spanned=*/true);
        });
    }
    if (abilities.perMonitorFiles) {
        QList<MonitorFile> files;
        for (int i = 0; i < set.monitors.size(); ++i) {
            // The primary monitor (index 0) uses Vorkel.bmp, the same file the single-monitor path
            // writes.
            const QString file =
                i == 0 ? path : MonitorWallpaperFilePath(dataFolder, set.monitors[i].name);
            // Every file is written before the desktop is asked for any. A write error returns
            // Failed with the desktop untouched, but files written earlier stay on disk.
            if (const IoResult written = compose::WriteWallpaperBitmap(set.region(i), file);
                !written) {
                return WallpaperResult::Failed(written.error);
            }
            files.append({set.monitors[i].name, file});
        }
        switch (target.kind) {
            case DesktopKind::Xfce:
                return ShowUnderNewNames(files, [&](const QList<MonitorFile>& shown) {
                    return SetXfceMonitorWallpapers(target.bus, shown);
                });
            case DesktopKind::Kde:
                return ShowUnderNewNames(files, [&](const QList<MonitorFile>& shown) {
                    return ShowPlasmaScreenFiles(target.bus, set.monitors, shown);
                });
            // Every kind other than XFCE and KDE that reaches this branch is handed to sway.
            default:
                return ShowSwayOutputFiles(files);
        }
    }
    // A desktop with neither ability shows only the primary monitor's composition.
    // SetDesktopWallpaper creates the folder again, which has already been done here.
    return SetDesktopWallpaper(set.region(0), dataFolder, target);
}

MonitorList CurrentMonitors(const DesktopTarget& target) {
    QString why;
    MonitorList monitors;
    if (target.kind == DesktopKind::Sway) {
        // A failure reason written to `why` is not passed on; an empty list just leads to the
        // fallback below.
        monitors = SwayOutputs(&why);
    } else if (target.kind != DesktopKind::Unknown && !target.x11Display.isEmpty()) {
        monitors = X11Monitors(target.x11Display, &why);
    }
    // Qt's screens are used when the desktop-specific query gave no monitors.
    return monitors.isEmpty() ? ScreenMonitors() : monitors;
}

}  // namespace vorkel::desktop
