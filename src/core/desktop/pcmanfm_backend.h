#pragma once

#include <QString>

#include "core/desktop/wallpaper_result.h"

namespace vorkel::desktop {

// LXQt (`qtVariant`: pcmanfm-qt) and LXDE (pcmanfm): "--set-wallpaper=PATH
// --wallpaper-mode=stretch". pcmanfm keeps the choice in its own settings.
WallpaperResult SetPcmanfmWallpaper(bool qtVariant, const QString& path);

// True when pcmanfm-qt will start without Vorkel's wallpaper although it is the one chosen: a
// profile's settings (`configHome`/pcmanfm-qt/<profile>/settings.conf) name a file of
// `dataFolder` as the wallpaper with a mode other than "stretch". pcmanfm-qt shows the mode given
// on its command line but stores only the mode it had before, which is "none" when it had no
// settings file yet; at the next start the desktop is then black.
bool PcmanfmQtLostWallpaper(const QString& configHome, const QString& dataFolder);

}  // namespace vorkel::desktop
