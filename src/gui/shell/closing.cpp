// Showing from the tray, hiding instead of minimising and closing, and the closing step that ends
// the program.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTabWidget>
#include <QTimer>

#include "core/app/session.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/picture_lists.h"
#include "gui/catalogue/picture_pane.h"
#include "gui/shell/main_window.h"
#include "gui/shell/tray.h"
#include "gui/shell/window_modes.h"
#include "gui/wallpaper/change_controller.h"
#include "gui/widgets/failure_box.h"
#include "gui/widgets/status_panels.h"

namespace vorkel::gui {

void TForm_main::OpenFromTray() {
    show();
    if (!modes_->compactMode) {
        sbMain->show();
    }
    catalogue_->pictures().ShowMonitorTabs(true);
    gate_.Open();
    // A picture selected while the window was hidden was drawn before the window had its size.
    catalogue_->pane().pan_showResize();
    mainHidden = false;
    raise();
    activateWindow();
}

void TForm_main::OpenOnPage(int page) {
    OpenFromTray();
    pcMain->setCurrentIndex(page);
}

void TForm_main::HideMain() {
    hide();
    mainHidden = true;
}

void TForm_main::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized() || tray_->Trayless()) {
        return;
    }
    // Minimising hides the window into the tray; without a tray it goes to the task bar.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    QTimer::singleShot(0, this, &TForm_main::HideMain);
}

bool TForm_main::FormCloseQuery() {
    if (tray_->Trayless() || closingForGood || mainHidden) {
        closingForGood = true;
        return true;
    }
    HideMain();
    return false;
}

void TForm_main::Exit1Click() {
    closingForGood = true;
    close();
}

void TForm_main::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    mainHidden = true;
    if (options_.quitOnClose) {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
}

void TForm_main::FormClose() {
    if (!closingForGood) {
        return;
    }
    changes_->ttChange->stop();
    tray_->HideIcon();
    modes_->WriteGeometry();
    catalogue_->StoreColumnWidths(*session_);
    SaveSettings();
}

void TForm_main::SaveSettings() {
    ShowFailure(this, session_->SaveSettings());
}

}  // namespace vorkel::gui
