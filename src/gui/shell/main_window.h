#pragma once

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "core/common/io_result.h"
#include "gui/shell/layout_table.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QSystemTrayIcon;
class QTabBar;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vorkel::ini {
class IniStore;
}
namespace vorkel::schedule {
class ChangeScheduler;
class Clock;
class RandomSource;
struct WallpaperActions;
}  // namespace vorkel::schedule
namespace vorkel::compose {
struct PictureOptions;
}

namespace vorkel::gui {

class ColourBox;
class StatusPanels;
class TformAbout;

// How the program is started; the defaults are those of the real program. Tests give their own
// data folder and leave the tray out.
struct MainWindowOptions {
    std::shared_ptr<schedule::Clock> clock;  // null: the system clock
    QString dataFolderPath;   // empty: the user's data folder; must end in "/" when given
    bool useTray = true;      // put an icon into the tray at the end of start-up
    int trayWaitMs = 4000;    // without a tray after this long, the window is shown instead
    int moveSettleMs = 400;   // quiet time after a move or resize that counts as its end
    bool quitOnClose = true;  // the closing step ends the application
};

// The main window: owns the two data stores, the lists, the change timer and the tray icon. Its
// implementation is spread over src/gui/{shell,catalogue,editing,wallpaper}/, one file per area.
class TForm_main : public QWidget {
    Q_OBJECT

  public:
    explicit TForm_main(MainWindowOptions options = {}, QWidget* parent = nullptr);
    ~TForm_main() override;

    // The start-up sequence (data folder, stores, settings, first save, run-at-log-on check,
    // category list, status bar, timer, tray). The window stays hidden. On failure the reason.
    IoResult StartUp();

    // --- shared members -------------------------------------------------------------------
    QString dataFolderPath;
    std::unique_ptr<ini::IniStore> catalogueIni;
    std::unique_ptr<ini::IniStore> settingsIni;
    bool mainHidden = true;
    bool closingForGood = false;
    bool startupComplete = false;
    bool refreshGate = true;
    bool trayless = false;  // no tray host: the window behaves like an ordinary one
    int nextFolderId = 1;

    bool compactMode = false;
    bool justMini = false;
    int leftMini = 0;
    int topMini = 0;
    int fullLeft = 220;
    int fullTop = 131;
    int fullWidth = 0;
    int fullHeight = 0;
    bool previewMode = false;

    qint32 fillColor = 0;
    int arrangementCode = 1;
    int interpolationIndex = 1;
    int turnAngle = 0;
    int sizeItem = 92;
    QString lastChangeError;  // why the last scheduled change failed, if it did

    QString currentCategory;
    int currentType = 0;
    qint64 shownCount = 0;
    qint64 shownSizeKB = 0;
    QString selectedPictureCaption;
    QString pictureToSelect;
    QString currentPicturePath;
    QStringList candidateList;

    // --- controls (object names are the control names) -------------------------------------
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

    QWidget* tbPropMini = nullptr;
    QToolButton* tbArrange = nullptr;
    QToolButton* tbTurn = nullptr;
    ColourBox* tbcbFon = nullptr;

    QWidget* pMain = nullptr;
    QSplitter* sCatList = nullptr;
    QWidget* pan_left = nullptr;
    QFrame* p_catactive = nullptr;
    QSplitter* sCatIm = nullptr;
    QTreeWidget* lvCategory = nullptr;
    QFrame* pan_show = nullptr;
    QLabel* Image321 = nullptr;
    QWidget* pMRight = nullptr;
    QTabWidget* pcMain = nullptr;
    QWidget* pan_right = nullptr;
    QFrame* p_listactive = nullptr;
    QTreeWidget* lvList = nullptr;
    QTreeWidget* lvSpy = nullptr;

    QScrollArea* sbPO = nullptr;
    ColourBox* cb_fon = nullptr;
    QGroupBox* gb_arrange = nullptr;
    QButtonGroup* arrangeGroup = nullptr;
    QToolButton* sb_posauto = nullptr;
    QToolButton* sb_s = nullptr;
    QToolButton* sb_sc = nullptr;
    QToolButton* sb_sb = nullptr;
    QToolButton* sb_ns = nullptr;
    QToolButton* sb_tc = nullptr;
    QToolButton* sb_tb = nullptr;
    QGroupBox* gb_turn = nullptr;
    QToolButton* sb_tNone = nullptr;
    QToolButton* sb_tleft = nullptr;
    QToolButton* sb_tright = nullptr;
    QToolButton* sb_t180 = nullptr;
    QGroupBox* rgInterpol = nullptr;
    QButtonGroup* interpolGroup = nullptr;

    QCheckBox* cbStartup = nullptr;
    QComboBox* cbChangeEvery = nullptr;
    QComboBox* cbChangeSeq = nullptr;
    QComboBox* cbChangeAsk = nullptr;

    StatusPanels* sbMain = nullptr;
    QTabBar* tsMon = nullptr;

    QMenu* pm_m = nullptr;
    QAction* OpenVorkel1 = nullptr;
    QAction* SwitchNow1 = nullptr;
    QAction* PictureOptions1 = nullptr;
    QAction* CommonOptions1 = nullptr;
    QAction* About1 = nullptr;
    QAction* Help1 = nullptr;
    QAction* Exit1 = nullptr;

    QMenu* pmAdd = nullptr;
    QAction* AddFolderasnewCategory = nullptr;
    QAction* Addnewcategory = nullptr;
    QMenu* pmAddCL = nullptr;
    QAction* AddFolderintocurrentCategoryL = nullptr;
    QAction* AddPicturesintocurrentCategoryL = nullptr;
    QMenu* pmArrange = nullptr;
    QMenu* pmTurn = nullptr;
    QMenu* pmCat = nullptr;
    QAction* Monitoring1 = nullptr;
    QAction* Usual1 = nullptr;

    QTimer* ttChange = nullptr;
    QSystemTrayIcon* trayIcon = nullptr;
    TformAbout* formAbout = nullptr;

    // --- layouts and window modes (shell/layouts.cpp, shell/window_modes.cpp) ----------------
    void ShowLayout(WindowLayout layout);
    void ShowNormalLayout() { ShowLayout(WindowLayout::Normal); }
    void ShowPreviewLayout() { ShowLayout(WindowLayout::Preview); }
    void ShowCompactLayout() { ShowLayout(WindowLayout::Compact); }
    void tbMiniClick();
    void tbMaxiClick();
    void WMMove();
    void WMExitSizeMove();
    void FormResize();
    void pcMainChange();
    void sCatListMoved();
    void sCatImMoved();
    void cb_fonChange(ColourBox* box);
    void LayOutStatusBar();
    void SetPanLeftWidth(int width);
    void SetPanShowHeight(int height);
    int PanLeftWidth() const;
    int PanShowHeight() const;
    void SetAlphaBlend(bool on);
    // The real window frame: left/right and top/bottom border thickness and the caption height.
    QMargins FrameMargins() const;

    // --- hiding and ending (shell/closing.cpp) ---------------------------------------------
    void HideMain();
    void Exit1Click();
    bool FormCloseQuery();
    void FormClose();

    // --- tray (shell/tray.cpp) --------------------------------------------------------------
    void OpenFromTray();
    void OpenOnPage(int page);
    void SetUpTray();

    // --- run at log-on, help, about (shell/autorun.cpp, shell/help.cpp) --------------------
    void CheckAutoRun();
    void cbStartupClick();
    void tbHelpClick();
    void tbAboutClick();

    // --- catalogue presentation (catalogue/) ------------------------------------------------
    void FillCategoryList();
    void ShowCategory();
    void FillFolderList();
    void tsMonChange(int index);
    void SetUpProgressBar(QProgressBar* bar, int maximum);
    void SetMonitorTabs(int type);

    // --- category selection (editing/category_select.cpp) ----------------------------------
    void lvCategorySelectItem(QTreeWidgetItem* item, bool selected);
    void lvCategorySelectionChanged();
    QTreeWidgetItem* FindCategoryItem(const QString& name) const;
    void UpdateCategoryItem(QTreeWidgetItem* item);

    // --- change scheduler (wallpaper/scheduler.cpp) -----------------------------------------
    void ttChangeTimer();
    void SwitchNow1Click();
    void cbChangeEveryChange(int index);
    bool ChangeWallpaper();
    void StoreChangeTime();
    compose::PictureOptions CurrentPictureOptions() const;
    schedule::WallpaperActions SchedulerActions();
    std::unique_ptr<schedule::ChangeScheduler> scheduler;

    // --- settings (shell/startup_settings.cpp) ---------------------------------------------
    void ReadSettings();
    void SaveSettings();
    void WriteInteger(const QString& key, int value);
    void WriteGeometry();
    void WriteColumnWidths();

    const MainWindowOptions& options() const { return options_; }

  Q_SIGNALS:
    // Emitted after a wallpaper was set by the scheduler (tests and the demo watch it).
    void wallpaperChanged(const QString& path);

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildControls();
    void BuildToolbars();
    void BuildMenus();
    void BuildPanels();
    void BuildPictureOptionsPage(QWidget* page);
    void BuildCommonOptionsPage(QWidget* page);
    void BuildStatusBar();
    void ConnectHandlers();
    void ApplyOuterSize(int width, int height);
    void PollTray();
    void MakeTrayIcon();

    MainWindowOptions options_;
    std::unique_ptr<schedule::RandomSource> random_;
    double lastChangeTimeRead_ = 0.0;
    int panLeftWidth_ = 193;
    int panShowHeight_ = 115;
    QTimer* sizeMoveSettle_ = nullptr;
    QTimer* trayWait_ = nullptr;
    QSize pendingOuterSize_;
    bool trayHostSeen_ = false;
    bool inSnap_ = false;
};

// The help page: Help/vorkelhelp.htm beside the program, or <prefix>/share/vorkel/Help/ when
// installed.
QString HelpPagePath();

}  // namespace vorkel::gui
