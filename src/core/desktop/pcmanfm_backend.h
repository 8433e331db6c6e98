#pragma once

#include <QString>

#include "core/desktop/wallpaper_result.h"

namespace vorkel::desktop {

// LXQt (`qtVariant`: pcmanfm-qt) and LXDE (pcmanfm): "--set-wallpaper=PATH
// --wallpaper-mode=stretch". pcmanfm keeps the choice in its own settings.
WallpaperResult SetPcmanfmWallpaper(bool qtVariant, const QString& path);

}  // namespace vorkel::desktop
