// The start-up sequence: the session (data folder, the two stores, the settings, the first save),
// then the window: the run-at-log-on check, the category list, the status bar, the change timer
// and the tray icon.
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include "core/app/session.h"
#include "core/app/window_geometry.h"
#include "core/desktop/wallpaper_setter.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/shell/main_window.h"
#include "gui/shell/tray.h"
#include "gui/wallpaper/change_controller.h"
#include "gui/wallpaper/picture_options_panel.h"

namespace vorkel::gui {

IoResult TForm_main::StartUp() {
    gate_.Open();
    startupComplete = false;
    closingForGood = false;
    mainHidden = true;
    compactMode = false;
    justMini = false;
    leftMini = 0;
    topMini = 0;
    fullLeft = x();
    fullTop = y();
    pcMain->setCurrentIndex(0);
    ShowNormalLayout();

    if (IoResult started = session_->Start(DesignedValues()); !started) {
        return started;
    }
    for (const QString& notice : session_->StartupNotices()) {
        QMessageBox::warning(this, QStringLiteral("Vorkel"), notice);
    }
    const app::StartupSettings& read = session_->StartupRead();
    // Held to the desktop as it is today: a huge stored size would make a huge window, pane or
    // column.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const app::ControlValues v = app::FitStoredLayout(
        read.values, screen != nullptr ? screen->availableVirtualGeometry() : QRect());
    storedCorner_ = QPoint(read.values.left, read.values.top);
    storedOuterSize_ = QSize(read.values.width, read.values.height);
    fittedAtStart_ = QRect(v.left, v.top, v.width, v.height);
    move(fittedAtStart_.topLeft());
    ApplyOuterSize(fittedAtStart_.width(), fittedAtStart_.height());
    fullLeft = fittedAtStart_.left();
    fullTop = fittedAtStart_.top();
    SetPanLeftWidth(v.posVertSplitter);
    SetPanShowHeight(v.posGorSplitter);
    leftMini = v.leftMini;
    topMini = v.topMini;
    justMini = v.justMini != 0;
    catalogue_->ApplyColumnWidths(v);
    pictureOptions_->ApplyStartupSettings(read, session_->FillColour());
    changes_->ApplyStartupSettings(read);

    changes_->CheckAutoRun();
    catalogue_->FillCategoryList();
    LayOutStatusBar();
    catalogue_->SetMonitorTabs(catalogue_->CurrentType());

    (void)desktop::RestoreWallpaperAtStartup(session_->DataFolderPath());
    startupComplete = true;
    gate_.Close();
    changes_->ttChange->start();
    if (options_.useTray) {
        tray_->SetUpTray();
    }
    return IoResult::Success();
}

app::ControlValues TForm_main::DesignedValues() const {
    app::ControlValues designed;
    designed.posVertSplitter = PanLeftWidth();
    designed.posGorSplitter = PanShowHeight();
    designed.left = x();
    designed.top = y();
    designed.height = frameGeometry().height();
    designed.width = frameGeometry().width();
    catalogue_->PutDesignedWidths(designed);
    designed.justMini = 0;
    return designed;
}

}  // namespace vorkel::gui
