#include "core/desktop/pcmanfm_backend.h"

#include <QFileInfo>

#include "core/desktop/run_tool.h"

namespace vorkel::desktop {

WallpaperResult SetPcmanfmWallpaper(bool qtVariant, const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return WallpaperResult::Failed(QStringLiteral("%1 does not exist").arg(path));
    }
    const QString program = qtVariant ? QStringLiteral("pcmanfm-qt") : QStringLiteral("pcmanfm");
    const QString error = RunToolError(program, {QStringLiteral("--set-wallpaper=") + path,
                                                 QStringLiteral("--wallpaper-mode=stretch")});
    return error.isEmpty() ? WallpaperResult::Applied() : WallpaperResult::Failed(error);
}

}  // namespace vorkel::desktop
