#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/app/app_settings.h"
#include "core/common/io_result.h"
#include "gui/widgets/refresh_gate.h"

class QAction;
class QFrame;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace vorkel::app {
class RemoteControl;
class Session;
}  // namespace vorkel::app
namespace vorkel::imaging {
class Bitmap32;
}
namespace vorkel::schedule {
class Clock;
}

namespace vorkel::gui {

class CatalogueActions;
class CataloguePanel;
class ChangeController;
class PictureOptionsPanel;
class PreviewController;
class StatusPanels;
class TformAbout;
class TrayController;
class WindowModes;

// How the program is started; the defaults are those of the real program. Tests give their own
// data folder and leave the tray out.
struct MainWindowOptions {
    std::shared_ptr<schedule::Clock> clock;  // null: the system clock
    QString dataFolderPath;   // empty: the user's data folder; must end in "/" when given
    bool useTray = true;      // put an icon into the tray at the end of start-up
    int trayWaitMs = 4000;    // without a tray after this long, the window is shown instead
    int moveSettleMs = 400;   // quiet time after a move or resize that counts as its end
    bool quitOnClose = true;  // the closing step ends the application
    // Answer commands from outside (`vorkel --next`, org.vorkel.Vorkel1) on the session bus.
    bool answerCommands = true;
    // Makes a composition the desktop wallpaper; null: Vorkel.bmp handed to the desktop.
    std::function<IoResult(const imaging::Bitmap32&)> setWallpaper;
};

// The main window: composes the panels (catalogue, editing commands, picture options, change
// controller, tray, window modes), keeps the window's own state (hidden, closing) and the event
// overrides. The data side is the session (core/app).
//   shell/startup.cpp        the start-up sequence
//   shell/main_window*.cpp   construction and composition, the main toolbar, the status bar
//   shell/window_modes.{h,cpp}   WindowModes: the three layouts, compact window, geometry,
//                            splitters
//   shell/closing.cpp        hiding, the closing step
//   shell/tray.{h,cpp}       the tray icon, its menu and the fallback without a tray
//   shell/help.cpp           help page and about box
class TForm_main : public QWidget {
    Q_OBJECT

  public:
    explicit TForm_main(MainWindowOptions options = {}, QWidget* parent = nullptr);
    ~TForm_main() override;

    // The start-up sequence (session: data folder, stores, settings, first save; then the
    // run-at-log-on check, category list, status bar, timer, tray). The window stays hidden. On
    // failure the reason.
    IoResult StartUp();

    // --- the parts ------------------------------------------------------------------------
    app::Session& session() { return *session_; }
    RefreshGate& gate() { return gate_; }
    CataloguePanel& catalogue() { return *catalogue_; }
    CatalogueActions& editing() { return *editing_; }
    PictureOptionsPanel& pictureOptions() { return *pictureOptions_; }
    PreviewController& preview() { return *preview_; }
    ChangeController& changes() { return *changes_; }
    TrayController& tray() { return *tray_; }
    WindowModes& modes() { return *modes_; }
    const MainWindowOptions& options() const { return options_; }

    // --- window state (start-up, hiding, closing) -----------------------------------------
    bool mainHidden = true;
    bool closingForGood = false;
    bool startupComplete = false;

    // --- the window's own controls ----------------------------------------------------------
    QWidget* tbMain = nullptr;
    QToolButton* tbChangeWall = nullptr;
    QToolButton* tbPreviewWall = nullptr;
    QFrame* tbSep1 = nullptr;
    QToolButton* tbNewCat = nullptr;
    QToolButton* tbNewCatList = nullptr;
    QFrame* tbSep2 = nullptr;
    QToolButton* tbDelCat = nullptr;
    QToolButton* tbDelPics = nullptr;
    QToolButton* tbCatUp = nullptr;
    QToolButton* tbCatDown = nullptr;
    QToolButton* tbPicBack = nullptr;
    QToolButton* tbPicForward = nullptr;
    QFrame* tbSep3 = nullptr;
    QToolButton* tbMini = nullptr;
    QToolButton* tbMaxi = nullptr;
    QFrame* tbSep4 = nullptr;
    QToolButton* tbAbout = nullptr;
    QToolButton* tbHelp = nullptr;
    QWidget* pMain = nullptr;
    QSplitter* sCatList = nullptr;
    QWidget* pMRight = nullptr;
    QTabWidget* pcMain = nullptr;
    StatusPanels* sbMain = nullptr;
    TformAbout* formAbout = nullptr;
    // The picture list's context menu (shell/picture_menu.cpp).
    QMenu* pmList = nullptr;
    QAction* ApplyWallpaper1 = nullptr;  // Enter: the double click's command
    QAction* PreviewMode1 = nullptr;     // preview mode on or off, as tbPreviewWall
    QAction* RemoveFromList1 = nullptr;  // Delete: tbDelPics's command

    // --- showing, hiding and ending (shell/closing.cpp) -----------------------------------
    // Shows the window (from the tray, or without one) with the selection handlers live.
    void OpenFromTray();
    void OpenOnPage(int page);
    void HideMain();
    void Exit1Click();
    bool FormCloseQuery();
    void FormClose();
    // Saves the settings file; a failure is shown and the next save writes the change.
    void SaveSettings();

    // --- help and about (shell/help.cpp) ----------------------------------------------------
    void tbHelpClick();
    void tbAboutClick();

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Drops of local files and folders (text/uri-list), handed to the editing commands with the
    // zone of the drop point (shell/drops.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildControls();
    void BuildToolbar();
    void BuildStatusBar();
    void BuildPreview();
    void BuildPictureMenu();
    void ConnectHandlers();
    void ConnectEditing();
    // The tray's "Previous wallpaper" and "Pause changes", and the pause shown in the tray.
    void ConnectPauseAndPrevious();
    // The door for commands from outside, opened at the end of start-up.
    void OpenRemoteControl();
    // Ends the program as "Exit" does: after a long edit stops at its current record.
    void ExitAfterEdits();
    app::ControlValues DesignedValues() const;

    MainWindowOptions options_;
    RefreshGate gate_;
    app::Session* session_ = nullptr;
    CataloguePanel* catalogue_ = nullptr;
    CatalogueActions* editing_ = nullptr;
    PictureOptionsPanel* pictureOptions_ = nullptr;
    PreviewController* preview_ = nullptr;
    ChangeController* changes_ = nullptr;
    TrayController* tray_ = nullptr;
    WindowModes* modes_ = nullptr;
    app::RemoteControl* remote_ = nullptr;
    // Closed while a command from outside is carried out.
    std::optional<GateClosed> remoteGate_;
    // The command last chosen from the menu of tbNewCatList; none yet: adding a folder.
    QAction* lastAddIntoCategory_ = nullptr;
};

// The help page: Help/vorkelhelp.htm beside the program, or <prefix>/share/vorkel/Help/ when
// installed.
QString HelpPagePath();

}  // namespace vorkel::gui
