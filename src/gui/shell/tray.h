#pragma once

#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace vorkel::gui {

class TForm_main;

// The tray icon (tip "Vorkel") and its menu `pm_m`, and the fallback for desktops without a
// tray: after the wait the window is shown and behaves like an ordinary one until a tray host
// appears, which then gets a new icon.
class TrayController : public QObject {
    Q_OBJECT

  public:
    TrayController(TForm_main& window, int trayWaitMs);
    ~TrayController() override;

    QMenu* pm_m = nullptr;
    QAction* OpenVorkel1 = nullptr;
    QAction* SwitchNow1 = nullptr;
    QAction* PreviousWallpaper1 = nullptr;
    QAction* PauseChanges1 = nullptr;  // checkable: scheduled changes stop while checked
    QAction* PictureOptions1 = nullptr;
    QAction* CommonOptions1 = nullptr;
    QAction* About1 = nullptr;
    QAction* Help1 = nullptr;
    QAction* Exit1 = nullptr;
    QSystemTrayIcon* trayIcon = nullptr;

    // Puts the icon into the tray and starts watching for the tray host (end of start-up).
    void SetUpTray();
    // Takes the icon out of the tray (closing step).
    void HideIcon();
    // Without a tray host the window is an ordinary one: closing ends the program and
    // minimising goes to the task bar.
    bool Trayless() const { return trayless_; }
    void SetTrayless(bool trayless) { trayless_ = trayless; }
    // Shows the tray menu at the mouse pointer, "Open Vorkel" as its bold default item.
    void PopUpMenu();
    // The icon's tip: "Vorkel", below it "Changes paused" while paused, and `note` when there is
    // one (a change that failed).
    void SetToolTipNote(const QString& note);
    // The pause as "Pause changes" and the tip show it.
    void ShowPaused(bool paused);
    QString ToolTip() const { return toolTip_; }
    bool HasNote() const { return !note_.isEmpty(); }

  private:
    void BuildMenu();
    void MakeTrayIcon();
    void PollTray();
    void UpdateToolTip();

    TForm_main& window_;
    int trayWaitMs_;
    QTimer* trayWait_ = nullptr;
    int waited_ = 0;
    bool trayHostSeen_ = false;
    bool trayless_ = false;
    QString toolTip_ = QStringLiteral("Vorkel");
    QString note_;
    bool paused_ = false;
};

}  // namespace vorkel::gui
