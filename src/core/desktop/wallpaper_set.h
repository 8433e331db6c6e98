#pragma once

#include <functional>

#include <QRect>
#include <QString>

#include "core/desktop/monitors.h"
#include "core/desktop/wallpaper_result.h"
#include "core/desktop/wallpaper_setter.h"
#include "core/imaging/bitmap32.h"

namespace vorkel::desktop {

// A wallpaper for every monitor: one bitmap of the virtual desktop whose region of each monitor
// holds that monitor's own composition; what no monitor covers is black. With one monitor the
// bitmap is exactly that monitor's composition.
struct WallpaperSet {
    MonitorList monitors;  // primary first
    QRect virtualDesktop;
    imaging::Bitmap32 bitmap;

    // The composition of monitor `index`, cut from the bitmap.
    imaging::Bitmap32 region(int index) const;
};

// Composes for each of `monitors` at its pixel size (`composeFor` is given the monitor) and lays
// the results into one bitmap of the virtual desktop.
WallpaperSet ComposeWallpaperSet(
    const MonitorList& monitors,
    const std::function<imaging::Bitmap32(const Monitor&)>& composeFor);

// The set made from a bitmap of the virtual desktop of `monitors` (as ComposeWallpaperSet made it).
WallpaperSet WallpaperSetOf(const MonitorList& monitors, imaging::Bitmap32 bitmap);

// The file for monitor `monitorName` beside Vorkel.bmp: "Vorkel-<name>.bmp", characters other
// than letters, digits, '-' and '_' replaced by '_'.
QString MonitorWallpaperFilePath(const QString& dataFolder, const QString& monitorName);

// Hands the set to the desktop the way it takes several monitors (AbilitiesOf): spanning desktops
// get the whole bitmap as Vorkel.bmp (GNOME, Cinnamon, MATE with "spanned"); desktops with
// per-monitor files get Vorkel.bmp for the primary monitor and Vorkel-<name>.bmp for each other;
// the others get the primary monitor's composition as Vorkel.bmp. With one monitor this is
// SetDesktopWallpaper of its composition.
WallpaperResult SetDesktopWallpaperSet(const WallpaperSet& set, const QString& dataFolder,
                                       const DesktopTarget& target = DesktopTarget::Current());

// The monitors of the desktop `target` names: RandR monitors on X11 desktops, sway's outputs on
// sway, otherwise Qt's screens.
MonitorList CurrentMonitors(const DesktopTarget& target);

}  // namespace vorkel::desktop
