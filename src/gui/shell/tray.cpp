// The tray icon and its menu, and the fallback for desktops without a tray: the window is shown
// and behaves like an ordinary one until a tray appears.
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "gui/shell/icons.h"
#include "gui/shell/main_window.h"
#include "gui/shell/status_panels.h"

namespace vorkel::gui {
namespace {
constexpr int kTrayPollMs = 500;
constexpr int kLateTrayPollMs = 2000;
}  // namespace

void TForm_main::SetUpTray() {
    QIcon icon = ListIcon("ilTray", 0);
    if (icon.isNull()) {
        icon = ProgramIcon();
    }
    trayIcon = new QSystemTrayIcon(icon, this);
    trayIcon->setObjectName(QStringLiteral("trayIcon"));
    trayIcon->setToolTip(QStringLiteral("Vorkel"));
    trayIcon->setContextMenu(pm_m);
    connect(trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    OpenFromTray();
                }
            });
    trayIcon->show();

    trayWait_ = new QTimer(this);
    trayWait_->setInterval(kTrayPollMs);
    trayWait_->setProperty("waited", 0);
    connect(trayWait_, &QTimer::timeout, this, &TForm_main::PollTray);
    trayWait_->start();
}

void TForm_main::PollTray() {
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    if (trayless) {
        if (available) {
            // A tray host appeared: from now on the window hides into it again.
            trayless = false;
            trayIcon->hide();
            trayIcon->show();
            trayWait_->stop();
        }
        return;
    }
    if (available) {
        trayWait_->stop();
        return;
    }
    const int waited = trayWait_->property("waited").toInt() + trayWait_->interval();
    trayWait_->setProperty("waited", waited);
    if (waited >= options_.trayWaitMs) {
        trayless = true;
        OpenFromTray();
        trayWait_->setInterval(kLateTrayPollMs);
    }
}

void TForm_main::OpenFromTray() {
    show();
    if (!compactMode) {
        sbMain->show();
    }
    tsMon->show();
    refreshGate = true;
    mainHidden = false;
    raise();
    activateWindow();
}

void TForm_main::OpenOnPage(int page) {
    OpenFromTray();
    pcMain->setCurrentIndex(page);
}

}  // namespace vorkel::gui
