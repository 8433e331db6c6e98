// The start-up sequence: the session (data folder, the two stores, the settings, the first save),
// then the window: the run-at-log-on check, the category list, the status bar, the change timer
// and the tray icon.
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "core/app/session.h"
#include "core/app/window_geometry.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_list.h"
#include "gui/catalogue/picture_lists.h"
#include "gui/shell/main_window.h"
#include "gui/shell/tray.h"
#include "gui/shell/window_modes.h"
#include "gui/wallpaper/change_controller.h"
#include "gui/wallpaper/picture_options_panel.h"

namespace vorkel::gui {

IoResult TForm_main::StartUp() {
    gate_.Open();
    startupComplete = false;
    closingForGood = false;
    mainHidden = true;
    modes_->Reset();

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
    modes_->ApplyStartupGeometry(read.values, v);
    catalogue_->ApplyColumnWidths(v);
    pictureOptions_->ApplyStartupSettings(read, session_->FillColour());
    changes_->ApplyStartupSettings(read);

    changes_->CheckAutoRun();
    catalogue_->categories().FillCategoryList();
    modes_->LayOutStatusBar();
    catalogue_->pictures().SetMonitorTabs(catalogue_->pictures().CurrentType());

    session_->RestoreWallpaper();
    startupComplete = true;
    gate_.Close();
    changes_->ttChange->start();
    if (options_.useTray) {
        tray_->SetUpTray();
    }
    OpenRemoteControl();
    return IoResult::Success();
}

app::ControlValues TForm_main::DesignedValues() const {
    app::ControlValues designed;
    modes_->PutDesignedGeometry(designed);
    catalogue_->PutDesignedWidths(designed);
    designed.justMini = 0;
    return designed;
}

}  // namespace vorkel::gui
