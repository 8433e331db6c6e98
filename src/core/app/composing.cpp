// Composing for the screen (applying, the full-screen preview, a scheduled change) and for the
// pane, setting the wallpaper, and the actions the change scheduler is given.
#include "core/app/session.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <utility>

#include "core/app/run_beside.h"
#include "core/desktop/backend_abilities.h"
#include "core/desktop/wallpaper_set.h"
#include "core/desktop/wallpaper_setter.h"
#include "core/imaging/limits.h"
#include "core/settings/colour.h"

namespace vorkel::app {

namespace {

// The pane's size held to the largest composition, keeping its shape; a side never vanishes.
// A pane laid out beyond the screen (a stored splitter position of 2^31-1) would otherwise be
// composed at gigabytes.
QSize HeldToComposedLimit(QSize size) {
    const qint64 width = std::max(0, size.width());
    const qint64 height = std::max(0, size.height());
    const qint64 longest = std::max(width, height);
    if (longest <= imaging::kMaxComposedSide) {
        return {static_cast<int>(width), static_cast<int>(height)};
    }
    const auto held = [longest](qint64 side) {
        return static_cast<int>(
            std::max<qint64>(side > 0 ? 1 : 0, side * imaging::kMaxComposedSide / longest));
    };
    return {held(width), held(height)};
}

// `picturePath` composed at `size` (for the pane or the screen), or the failure picture and why.
Composition ComposeInto(const QString& picturePath, QSize size, compose::Purpose purpose,
                        std::uint32_t fill, const compose::PictureOptions& options) {
    // The composer writes every pixel: no clearing first.
    Composition out{imaging::Bitmap32::Uninitialized(size.width(), size.height()), false, {}};
    imaging::PictureError failure;
    out.composed =
        compose::ComposeWallpaper(picturePath, out.bitmap, purpose, fill, options, &failure);
    if (!out.composed) {
        out.failure = failure.text();
    }
    return out;
}

}  // namespace

QSize Session::ScreenSize() const {
    const QSize size = sessionOptions_.screenSize ? sessionOptions_.screenSize() : QSize();
    return size.isEmpty() ? QSize(1920, 1080) : size;
}

Composition Session::ComposeForScreen(const QString& picturePath) {
    return ScreenCompositionWork(picturePath)();
}

Composition Session::ComposeForScreen(const QString& picturePath, QSize size) {
    return ScreenCompositionWork(picturePath, size)();
}

std::function<Composition()> Session::ScreenCompositionWork(const QString& picturePath,
                                                            QSize size) const {
    return [picturePath, size = size.isEmpty() ? ScreenSize() : size, options = PictureOptions(),
            fill = settings::ColourToArgb(FillColour())] {
        Composition out =
            ComposeInto(picturePath, size, compose::Purpose::Wallpaper, fill, options);
        if (!out.composed) {
            qWarning().noquote() << "Vorkel: picture not shown:" << picturePath << "-"
                                 << out.failure;
        }
        return out;
    };
}

Composition Session::ComposeForPane(const QString& picturePath, QSize size, bool nearest) {
    return PaneCompositionWork(picturePath, size, nearest)();
}

std::function<Composition()> Session::PaneCompositionWork(const QString& picturePath, QSize size,
                                                          bool nearest) const {
    // A copy: the chosen filter stays as it was.
    compose::PictureOptions paneOptions = PictureOptions();
    if (nearest) {
        paneOptions.filter = compose::Filter::Nearest;
    }
    return [picturePath, held = HeldToComposedLimit(size), options = paneOptions,
            fill = settings::ColourToArgb(FillColour())] {
        return ComposeInto(picturePath, held, compose::Purpose::Pane, fill, options);
    };
}

desktop::MonitorList Session::SeveralMonitors() const {
    desktop::MonitorList monitors =
        sessionOptions_.monitors ? sessionOptions_.monitors() : desktop::MonitorList();
    return monitors.size() < 2 ? desktop::MonitorList() : monitors;
}

imaging::Bitmap32 Session::ComposeFor(const desktop::MonitorList& monitors,
                                      const QStringList& paths, QString* failure) {
    // Beside the calling thread (the window's): the work takes copies of what it needs.
    std::function<schedule::ComposedWallpaper()> work =
        [monitors, paths, screen = ScreenCompositionWork(paths.value(0)),
         options = PictureOptions(), fill = settings::ColourToArgb(FillColour())] {
            // Each picture that did not load, once, with its path and why.
            QStringList failures;
            const auto note = [&failures](const QString& path, const QString& reason) {
                const QString line = path + QStringLiteral(": ") + reason;
                if (!failures.contains(line)) {
                    failures.append(line);
                }
            };
            schedule::ComposedWallpaper composed;
            if (monitors.isEmpty() || paths.isEmpty()) {
                Composition composition = screen();
                if (!composition.composed) {
                    note(paths.value(0), composition.failure);
                }
                composed.bitmap = std::move(composition.bitmap);
            } else {
                composed.bitmap =
                    desktop::ComposeWallpaperSet(monitors, [&](const desktop::Monitor& monitor) {
                        const qsizetype index =
                            std::min(monitors.indexOf(monitor), paths.size() - 1);
                        Composition part = ComposeInto(paths[index], monitor.geometry.size(),
                                                       compose::Purpose::Wallpaper, fill, options);
                        if (!part.composed) {
                            note(paths[index], part.failure);
                        }
                        return std::move(part.bitmap);
                    }).bitmap;
            }
            composed.failure = failures.join(QStringLiteral("; "));
            return composed;
        };
    schedule::ComposedWallpaper composed = RunBeside(std::move(work));
    if (failure != nullptr) {
        *failure = composed.failure;
    }
    return std::move(composed.bitmap);
}

IoResult Session::HandOver(const desktop::MonitorList& monitors, const imaging::Bitmap32& wallpaper,
                           const QStringList& paths) {
    IoResult set = IoResult::Success();
    bool perMonitorFiles = false;
    if (sessionOptions_.setWallpaper) {
        set = sessionOptions_.setWallpaper(wallpaper);
    } else {
        const desktop::DesktopTarget target = desktop::DesktopTarget::Current();
        perMonitorFiles = desktop::AbilitiesOf(target.kind).perMonitorFiles;
        const desktop::WallpaperResult result =
            monitors.isEmpty()
                ? desktop::SetDesktopWallpaper(wallpaper, dataFolderPath_, target)
                : desktop::SetDesktopWallpaperSet(desktop::WallpaperSetOf(monitors, wallpaper),
                                                  dataFolderPath_, target);
        set = result.applied() ? IoResult::Success() : IoResult::Failure(result.message);
    }
    if (set) {
        perMonitorFiles_ = perMonitorFiles && monitors.size() > 1;
        wallpaperMonitors_ = monitors;
        wallpaperScreenSize_ = ScreenSize();
        wallpaperPictures_ = paths;
    }
    return set;
}

int Session::PicturesForChange() {
    // Monitors that came or went since the last change get their compositions now.
    changeMonitors_ = SeveralMonitors();
    const bool different = Monitors() == MonitorPictures::kDifferent;
    if (changeOnly_ >= changeMonitors_.size()) {
        changeOnly_ = -1;  // the monitors changed meanwhile: a change for every one
    }
    if (changeOnly_ >= 0) {
        return 1;
    }
    return different ? std::max(1, static_cast<int>(changeMonitors_.size())) : 1;
}

schedule::WallpaperActions Session::SchedulerActions() {
    schedule::WallpaperActions actions;
    actions.probe = [](const QString& path) { return compose::ProbePicture(path); };
    actions.pictureCount = [this] { return PicturesForChange(); };
    actions.excluded = [this](const QString& path) { return IsExcluded(path); };
    actions.monitorNames = [this] {
        // The monitor changed alone, each monitor with a picture of its own, or one round for
        // the one picture on every monitor.
        if (changeOnly_ >= 0 && changeOnly_ < changeMonitors_.size()) {
            return QStringList{changeMonitors_[changeOnly_].name};
        }
        QStringList names;
        if (Monitors() == MonitorPictures::kDifferent) {
            for (const desktop::Monitor& monitor : std::as_const(changeMonitors_)) {
                names << monitor.name;
            }
        }
        return names.isEmpty() ? QStringList{QString()} : names;
    };
    actions.compose = [this](const QStringList& paths) {
        changePictures_ = paths;
        if (changeOnly_ >= 0 && !paths.isEmpty()) {
            // One monitor's new picture among what the others show.
            QStringList all = PicturesPerMonitor(changeMonitors_.size());
            if (all.size() == changeMonitors_.size()) {
                all[changeOnly_] = paths.front();
                changePictures_ = all;
            }
        }
        schedule::ComposedWallpaper composed;
        composed.bitmap = ComposeFor(changeMonitors_, changePictures_, &composed.failure);
        return composed;
    };
    actions.setWallpaper = [this](const imaging::Bitmap32& wallpaper) {
        return HandOver(changeMonitors_, wallpaper, changePictures_);
    };
    return actions;
}

IoResult Session::SetWallpaper(const QString& picturePath,
                               const imaging::Bitmap32& screenComposition) {
    const QList<Showing> before = ShownNow();
    const desktop::MonitorList monitors = SeveralMonitors();
    IoResult set = IoResult::Success();
    if (!monitors.isEmpty()) {
        set = HandOver(monitors, ComposeFor(monitors, {picturePath}), {picturePath});
    } else if (QSize(screenComposition.width(), screenComposition.height()) != ScreenSize()) {
        set = HandOver(monitors, ComposeForScreen(picturePath).bitmap, {picturePath});
    } else {
        set = HandOver(monitors, screenComposition, {picturePath});
    }
    if (set) {
        TellShown(before);
    }
    return set;
}

void Session::ScreensChanged() {
    // While a change composes beside, the screens are looked at again by the next change.
    if (wallpaperPictures_.isEmpty() || changing_) {
        return;
    }
    const ChangeGuard guard(changing_);
    const desktop::MonitorList monitors = SeveralMonitors();
    if (monitors == wallpaperMonitors_ &&
        (!monitors.isEmpty() || ScreenSize() == wallpaperScreenSize_)) {
        return;
    }
    for (const QString& path : std::as_const(wallpaperPictures_)) {
        if (!QFileInfo(path).isFile()) {
            return;  // a picture gone since: the next change makes a new wallpaper
        }
    }
    const QList<Showing> before = ShownNow();
    const QStringList pictures = wallpaperPictures_;
    if (const IoResult set = HandOver(monitors, ComposeFor(monitors, pictures), pictures); !set) {
        Q_EMIT changeFailed(set.error);
    } else {
        TellShown(before);
    }
}

}  // namespace vorkel::app
