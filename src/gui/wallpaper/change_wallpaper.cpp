// A change made by the scheduler: the core chooses, records and saves; here the composer is given
// the screen's size and the window's picture options, and the desktop the result.
#include <QComboBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QToolButton>

#include "core/compose/composer.h"
#include "core/desktop/wallpaper_setter.h"
#include "core/schedule/change_wallpaper.h"
#include "core/settings/colour.h"
#include "gui/shell/main_window.h"

namespace vorkel::gui {

namespace {

QSize ScreenPixelSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {1920, 1080};
    }
    return screen->size() * screen->devicePixelRatio();
}

}  // namespace

compose::PictureOptions TForm_main::CurrentPictureOptions() const {
    compose::PictureOptions options;
    options.turnAngle = turnAngle;
    options.arrangementCode = arrangementCode;
    options.autoArrangement = sb_posauto->isChecked();
    options.interpolationIndex = interpolationIndex;
    return options;
}

schedule::WallpaperActions TForm_main::SchedulerActions() {
    schedule::WallpaperActions actions;
    actions.probe = [](const QString& path) {
        compose::PictureOptions options;
        return compose::ComposeWallpaper(path, nullptr, false, 0, options);
    };
    actions.compose = [this](const QString& path) {
        const QSize size = ScreenPixelSize();
        imaging::Bitmap32 wallpaper(size.width(), size.height());
        compose::PictureOptions options = CurrentPictureOptions();
        compose::ComposeWallpaper(path, &wallpaper, false, settings::ColourToArgb(fillColor),
                                  options);
        turnAngle = options.turnAngle;
        return wallpaper;
    };
    actions.setWallpaper = [this](const imaging::Bitmap32& wallpaper) {
        const desktop::WallpaperResult result =
            desktop::SetDesktopWallpaper(wallpaper, dataFolderPath);
        return result.applied() ? IoResult::Success() : IoResult::Failure(result.message);
    };
    return actions;
}

bool TForm_main::ChangeWallpaper() {
    refreshGate = false;
    const schedule::ChangeOutcome outcome = scheduler->ChangeWallpaper(cbChangeSeq->currentIndex());
    refreshGate = true;
    candidateList = scheduler->Candidates();
    if (!outcome.error.isEmpty()) {
        lastChangeError = outcome.error;
    }
    if (outcome.changed) {
        Q_EMIT wallpaperChanged(outcome.picture);
    }
    return outcome.changed;
}

void TForm_main::StoreChangeTime() {
    if (const IoResult stored = scheduler->StoreChangeTime(); !stored) {
        QMessageBox::critical(this, QStringLiteral("Vorkel"), stored.error);
    }
}

}  // namespace vorkel::gui
