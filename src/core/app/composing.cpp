// Composing for the screen and for the pane, and the actions the change scheduler is given.
#include "core/app/session.h"
#include "core/desktop/wallpaper_setter.h"
#include "core/settings/colour.h"

namespace vorkel::app {
namespace {
constexpr int kNearest = 0;
}  // namespace

QSize Session::ScreenSize() const {
    const QSize size = sessionOptions_.screenSize ? sessionOptions_.screenSize() : QSize();
    return size.isEmpty() ? QSize(1920, 1080) : size;
}

Composition Session::ComposeForScreen(const QString& picturePath) {
    const QSize size = ScreenSize();
    Composition out{imaging::Bitmap32(size.width(), size.height()), false};
    out.composed = compose::ComposeWallpaper(picturePath, &out.bitmap, false,
                                             settings::ColourToArgb(fillColour_), options_);
    return out;
}

Composition Session::ComposeForPane(const QString& picturePath, QSize size, bool nearest) {
    Composition out{imaging::Bitmap32(qMax(0, size.width()), qMax(0, size.height())), false};
    compose::PictureOptions paneOptions = options_;
    if (nearest) {
        paneOptions.interpolationIndex = kNearest;
    }
    out.composed = compose::ComposeWallpaper(picturePath, &out.bitmap, true,
                                             settings::ColourToArgb(fillColour_), paneOptions);
    return out;
}

schedule::WallpaperActions Session::SchedulerActions() {
    schedule::WallpaperActions actions;
    actions.probe = [](const QString& path) {
        compose::PictureOptions options;
        return compose::ComposeWallpaper(path, nullptr, false, 0, options);
    };
    actions.compose = [this](const QString& path) { return ComposeForScreen(path).bitmap; };
    actions.setWallpaper = [this](const imaging::Bitmap32& wallpaper) {
        if (sessionOptions_.setWallpaper) {
            return sessionOptions_.setWallpaper(wallpaper);
        }
        const desktop::WallpaperResult result =
            desktop::SetDesktopWallpaper(wallpaper, dataFolderPath_);
        return result.applied() ? IoResult::Success() : IoResult::Failure(result.message);
    };
    return actions;
}

}  // namespace vorkel::app
