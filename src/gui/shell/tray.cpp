// The tray icon and its menu, and the fallback for desktops without a tray: the window is shown
// and behaves like an ordinary one until a tray appears.
#include "gui/shell/tray.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include "gui/shell/main_window.h"
#include "gui/widgets/icons.h"

namespace vorkel::gui {
namespace {
constexpr int kTrayPollMs = 500;
constexpr int kLateTrayPollMs = 2000;

QAction* TrayItem(QMenu* menu, const char* name, const QString& caption, int image = -1) {
    QAction* action =
        image >= 0 ? menu->addAction(ListIcon("imPm", image), caption) : menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

TrayController::TrayController(TForm_main& window, int trayWaitMs)
    : QObject(&window), window_(window), trayWaitMs_(trayWaitMs) {
    BuildMenu();
}

TrayController::~TrayController() = default;

void TrayController::BuildMenu() {
    pm_m = new QMenu(&window_);
    pm_m->setObjectName(QStringLiteral("pm_m"));
    OpenVorkel1 = TrayItem(pm_m, "OpenVorkel1", tr("Open Vorkel"), 0);
    QFont bold = OpenVorkel1->font();
    bold.setBold(true);
    OpenVorkel1->setFont(bold);
    pm_m->setDefaultAction(OpenVorkel1);
    SwitchNow1 = TrayItem(pm_m, "SwitchNow1", tr("Switch NOW!"), 1);
    PreviousWallpaper1 = TrayItem(pm_m, "PreviousWallpaper1", tr("Previous wallpaper"));
    PauseChanges1 = TrayItem(pm_m, "PauseChanges1", tr("Pause changes"));
    PauseChanges1->setCheckable(true);
    PictureOptions1 = TrayItem(pm_m, "PictureOptions1", tr("Picture Options"));
    CommonOptions1 = TrayItem(pm_m, "CommonOptions1", tr("Common Options"));
    pm_m->addSeparator()->setObjectName(QStringLiteral("N3"));
    About1 = TrayItem(pm_m, "About1", tr("About"), 2);
    Help1 = TrayItem(pm_m, "Help1", tr("Help"));
    pm_m->addSeparator()->setObjectName(QStringLiteral("N2"));
    Exit1 = TrayItem(pm_m, "Exit1", tr("Exit"));
    if (OnWayland()) {
        connect(qApp, &QGuiApplication::focusWindowChanged, pm_m, [this](QWindow* focus) {
            if (pm_m->isVisible() && focus != pm_m->windowHandle()) {
                pm_m->hide();
            }
        });
    }
}

void TrayController::SetUpTray() {
    MakeTrayIcon();
    trayHostSeen_ = QSystemTrayIcon::isSystemTrayAvailable();

    trayWait_ = new QTimer(this);
    trayWait_->setInterval(kTrayPollMs);
    waited_ = 0;
    connect(trayWait_, &QTimer::timeout, this, &TrayController::PollTray);
    trayWait_->start();
}

void TrayController::HideIcon() {
    if (trayIcon != nullptr) {
        trayIcon->hide();
    }
}

void TrayController::PopUpMenu() {
    pm_m->setDefaultAction(OpenVorkel1);
    if (OnWayland()) {
        // Shown for a tray host that asks Vorkel to show the menu (swaybar before 1.10). No
        // surface of Vorkel's took the click, so the menu cannot be a popup and becomes a window
        // of its own: at a fixed size, tiling desktops float it at its size instead of filling
        // the screen with it, and it closes when it loses the focus.
        pm_m->adjustSize();
        pm_m->setFixedSize(pm_m->sizeHint());
    }
    pm_m->popup(QCursor::pos());
}

void TrayController::MakeTrayIcon() {
    delete trayIcon;
    QIcon icon = ListIcon("ilTray", 0);
    if (icon.isNull()) {
        icon = ProgramIcon();
    }
    trayIcon = new QSystemTrayIcon(icon, this);
    trayIcon->setObjectName(QStringLiteral("trayIcon"));
    trayIcon->setToolTip(toolTip_);
    if (OnWayland()) {
        // A tray host that draws menus (over D-Bus) shows this one as its own popup at the icon.
        trayIcon->setContextMenu(pm_m);
    }
    connect(trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    window_.OpenFromTray();
                } else if (reason == QSystemTrayIcon::Context) {
                    PopUpMenu();
                }
            });
    trayIcon->show();
}

void TrayController::PollTray() {
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    if (available && !trayHostSeen_) {
        // A tray host appeared after the icon was made: a new icon goes into it.
        MakeTrayIcon();
    }
    trayHostSeen_ = available;
    if (available) {
        trayless_ = false;  // from now on the window hides into the tray again
        trayWait_->stop();
        return;
    }
    if (trayless_) {
        return;
    }
    waited_ += trayWait_->interval();
    if (waited_ >= trayWaitMs_) {
        trayless_ = true;
        window_.OpenFromTray();
        trayWait_->setInterval(kLateTrayPollMs);
    }
}

void TrayController::SetToolTipNote(const QString& note) {
    note_ = note;
    UpdateToolTip();
}

void TrayController::ShowPaused(bool paused) {
    paused_ = paused;
    PauseChanges1->setChecked(paused);
    UpdateToolTip();
}

void TrayController::UpdateToolTip() {
    QStringList lines{QStringLiteral("Vorkel")};
    if (paused_) {
        lines << tr("Changes paused");
    }
    if (!note_.isEmpty()) {
        lines << note_;
    }
    toolTip_ = lines.join(u'\n');
    if (trayIcon != nullptr) {
        trayIcon->setToolTip(toolTip_);
    }
}

}  // namespace vorkel::gui
