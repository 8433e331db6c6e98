// Composing for the screen (applying, the full-screen preview, a scheduled change) and for the
// pane, setting the wallpaper, and the actions the change scheduler is given.
#include "core/app/session.h"
#include "core/desktop/wallpaper_set.h"
#include "core/desktop/wallpaper_setter.h"
#include "core/settings/colour.h"

namespace vorkel::app {
QSize Session::ScreenSize() const {
    const QSize size = sessionOptions_.screenSize ? sessionOptions_.screenSize() : QSize();
    return size.isEmpty() ? QSize(1920, 1080) : size;
}

compose::PictureOptions Session::ComposerOptions() const {
    compose::PictureOptions options;
    options.turnAngle = options_.TurnDegrees();
    options.arrangementCode = options_.ArrangementCode();
    options.autoArrangement = options_.autoArrange;
    options.interpolationIndex = options_.InterpolationIndex();
    options.cameraOrientation = options_.cameraOrientation;
    return options;
}

Composition Session::ComposeForScreen(const QString& picturePath) {
    const QSize size = ScreenSize();
    Composition out{imaging::Bitmap32(size.width(), size.height()), false};
    compose::PictureOptions options = ComposerOptions();
    out.composed = compose::ComposeWallpaper(picturePath, &out.bitmap, false,
                                             settings::ColourToArgb(fillColour_), options);
    return out;
}

Composition Session::ComposeForPane(const QString& picturePath, QSize size, bool nearest) {
    Composition out{imaging::Bitmap32(qMax(0, size.width()), qMax(0, size.height())), false};
    compose::PictureOptions paneOptions = ComposerOptions();
    if (nearest) {
        paneOptions.interpolationIndex = static_cast<int>(settings::Filter::kNearest);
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
    // Monitors that came or went since the last change get their compositions now.
    actions.compose = [this](const QString& path) {
        changeMonitors_ =
            sessionOptions_.monitors ? sessionOptions_.monitors() : desktop::MonitorList();
        if (changeMonitors_.size() < 2) {
            changeMonitors_.clear();
            return ComposeForScreen(path).bitmap;
        }
        const std::uint32_t fill = settings::ColourToArgb(fillColour_);
        return desktop::ComposeWallpaperSet(
                   changeMonitors_,
                   [&](const desktop::Monitor& monitor) {
                       const QSize size = monitor.geometry.size();
                       imaging::Bitmap32 bitmap(size.width(), size.height());
                       compose::PictureOptions options = ComposerOptions();
                       compose::ComposeWallpaper(path, &bitmap, false, fill, options);
                       return bitmap;
                   })
            .bitmap;
    };
    actions.setWallpaper = [this](const imaging::Bitmap32& wallpaper) {
        if (changeMonitors_.isEmpty() || sessionOptions_.setWallpaper) {
            return SetWallpaper(wallpaper);
        }
        const desktop::WallpaperResult result = desktop::SetDesktopWallpaperSet(
            desktop::WallpaperSetOf(changeMonitors_, wallpaper), dataFolderPath_);
        return result.applied() ? IoResult::Success() : IoResult::Failure(result.message);
    };
    return actions;
}

IoResult Session::SetWallpaper(const imaging::Bitmap32& wallpaper) {
    if (sessionOptions_.setWallpaper) {
        return sessionOptions_.setWallpaper(wallpaper);
    }
    const desktop::WallpaperResult result =
        desktop::SetDesktopWallpaper(wallpaper, dataFolderPath_);
    return result.applied() ? IoResult::Success() : IoResult::Failure(result.message);
}

}  // namespace vorkel::app
