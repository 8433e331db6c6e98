#include "gui/shell/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "core/ini/ini_store.h"
#include "core/schedule/change_wallpaper.h"
#include "core/schedule/clock.h"
#include "core/schedule/random_source.h"
#include "gui/shell/about_box.h"
#include "gui/shell/colour_box.h"
#include "gui/shell/icons.h"

namespace vorkel::gui {

TForm_main::TForm_main(MainWindowOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      options_(std::move(options)) {
    InitResources();
    if (!options_.clock) {
        options_.clock = std::make_shared<schedule::SystemClock>();
    }
    random_ = std::make_unique<schedule::SystemRandom>();
    setObjectName(QStringLiteral("Form_main"));
    setWindowTitle(QStringLiteral("Vorkel"));
    setWindowIcon(ProgramIcon());
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    setFont(arial);
    setAcceptDrops(true);

    BuildControls();
    resize(733, 603);
    move(fullLeft, fullTop);
    SetPanLeftWidth(panLeftWidth_);
    SetPanShowHeight(panShowHeight_);

    sizeMoveSettle_ = new QTimer(this);
    sizeMoveSettle_->setSingleShot(true);
    sizeMoveSettle_->setInterval(options_.moveSettleMs);
    connect(sizeMoveSettle_, &QTimer::timeout, this, &TForm_main::WMExitSizeMove);

    formAbout = new TformAbout(this);
    ConnectHandlers();
}

TForm_main::~TForm_main() = default;

void TForm_main::ConnectHandlers() {
    connect(tbMini, &QToolButton::clicked, this, &TForm_main::tbMiniClick);
    connect(tbMaxi, &QToolButton::clicked, this, &TForm_main::tbMaxiClick);
    connect(tbAbout, &QToolButton::clicked, this, &TForm_main::tbAboutClick);
    connect(tbHelp, &QToolButton::clicked, this, &TForm_main::tbHelpClick);
    connect(pcMain, &QTabWidget::currentChanged, this, &TForm_main::pcMainChange);
    connect(sCatList, &QSplitter::splitterMoved, this, &TForm_main::sCatListMoved);
    connect(sCatIm, &QSplitter::splitterMoved, this, &TForm_main::sCatImMoved);
    connect(cb_fon, &ColourBox::colourChosen, this, [this] { cb_fonChange(cb_fon); });
    connect(tbcbFon, &ColourBox::colourChosen, this, [this] { cb_fonChange(tbcbFon); });
    connect(tsMon, &QTabBar::currentChanged, this, &TForm_main::tsMonChange);
    connect(lvCategory, &QTreeWidget::itemSelectionChanged, this,
            &TForm_main::lvCategorySelectionChanged);
    connect(cbStartup, &QCheckBox::toggled, this, &TForm_main::cbStartupClick);
    connect(cbChangeEvery, &QComboBox::activated, this, &TForm_main::cbChangeEveryChange);
    connect(ttChange, &QTimer::timeout, this, &TForm_main::ttChangeTimer);

    connect(OpenVorkel1, &QAction::triggered, this, [this] { OpenOnPage(0); });
    connect(PictureOptions1, &QAction::triggered, this, [this] { OpenOnPage(1); });
    connect(CommonOptions1, &QAction::triggered, this, [this] { OpenOnPage(2); });
    connect(SwitchNow1, &QAction::triggered, this, &TForm_main::SwitchNow1Click);
    connect(About1, &QAction::triggered, this, &TForm_main::tbAboutClick);
    connect(Help1, &QAction::triggered, this, &TForm_main::tbHelpClick);
    connect(Exit1, &QAction::triggered, this, &TForm_main::Exit1Click);
}

}  // namespace vorkel::gui
