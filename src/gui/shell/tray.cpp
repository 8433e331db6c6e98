// The tray icon and its menu, and the fallback for desktops without a tray: the window is shown
// and behaves like an ordinary one until a tray appears.
#include <QCursor>
#include <QMenu>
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
    MakeTrayIcon();
    trayHostSeen_ = QSystemTrayIcon::isSystemTrayAvailable();

    trayWait_ = new QTimer(this);
    trayWait_->setInterval(kTrayPollMs);
    trayWait_->setProperty("waited", 0);
    connect(trayWait_, &QTimer::timeout, this, &TForm_main::PollTray);
    trayWait_->start();
}

void TForm_main::MakeTrayIcon() {
    delete trayIcon;
    QIcon icon = ListIcon("ilTray", 0);
    if (icon.isNull()) {
        icon = ProgramIcon();
    }
    trayIcon = new QSystemTrayIcon(icon, this);
    trayIcon->setObjectName(QStringLiteral("trayIcon"));
    trayIcon->setToolTip(QStringLiteral("Vorkel"));
    connect(trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    OpenFromTray();
                } else if (reason == QSystemTrayIcon::Context) {
                    // "Open Vorkel" is the default item, drawn bold.
                    pm_m->setDefaultAction(OpenVorkel1);
                    pm_m->popup(QCursor::pos());
                }
            });
    trayIcon->show();
}

void TForm_main::PollTray() {
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    if (available && !trayHostSeen_) {
        // A tray host appeared after the icon was made: a new icon goes into it.
        MakeTrayIcon();
    }
    trayHostSeen_ = available;
    if (available) {
        trayless = false;  // from now on the window hides into the tray again
        trayWait_->stop();
        return;
    }
    if (trayless) {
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
