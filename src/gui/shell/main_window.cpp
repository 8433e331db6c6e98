// The main window's construction: the session, the panels, and the connections between them.
#include "gui/shell/main_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "core/app/session.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_list.h"
#include "gui/catalogue/picture_lists.h"
#include "gui/editing/catalogue_actions.h"
#include "gui/editing/edit_runner.h"
#include "gui/shell/about_box.h"
#include "gui/shell/tray.h"
#include "gui/shell/window_modes.h"
#include "gui/wallpaper/change_controller.h"
#include "gui/wallpaper/picture_options_panel.h"
#include "gui/widgets/icons.h"
#include "gui/widgets/status_panels.h"

namespace vorkel::gui {
namespace {

// A screen that comes, goes or changes its size makes the wallpaper anew for the monitors once
// the changes settle (docking a laptop sends several in a row).
void WatchScreens(QObject* owner, app::Session* session) {
    auto* settle = new QTimer(owner);
    settle->setSingleShot(true);
    settle->setInterval(1000);
    QObject::connect(settle, &QTimer::timeout, session, &app::Session::ScreensChanged);
    const auto watch = [settle](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, settle, qOverload<>(&QTimer::start));
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        watch(screen);
    }
    QObject::connect(qApp, &QGuiApplication::screenAdded, settle, [settle, watch](QScreen* screen) {
        watch(screen);
        settle->start();
    });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, settle, qOverload<>(&QTimer::start));
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, settle,
                     qOverload<>(&QTimer::start));
}

app::SessionOptions SessionOptionsOf(const MainWindowOptions& options) {
    app::SessionOptions session = app::SessionOptions::OfThisDesktop();
    session.dataFolderPath = options.dataFolderPath;
    session.clock = options.clock;
    session.setWallpaper = options.setWallpaper;
    return session;
}

}  // namespace

TForm_main::TForm_main(MainWindowOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      options_(std::move(options)) {
    InitResources();
    setObjectName(QStringLiteral("Form_main"));
    setWindowTitle(QStringLiteral("Vorkel"));
    setWindowIcon(ProgramIcon());
    // The desktop's UI font and palette (the application's defaults) are kept.
    setAcceptDrops(true);

    session_ = new app::Session(SessionOptionsOf(options_), this);
    WatchScreens(this, session_);
    BuildControls();
    resize(733, 603);
    modes_ = new WindowModes(*this, *session_, gate_, *catalogue_,
                             {tbMain, pictureOptions_->tbPropMini, pMain, sCatList, pcMain, sbMain},
                             options_.moveSettleMs);

    formAbout = new TformAbout(this);
    ConnectHandlers();
}

TForm_main::~TForm_main() = default;

void TForm_main::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    modes_->Moved(*event);
}

void TForm_main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    modes_->Resized(*event);
}

void TForm_main::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    modes_->Shown();
}

void TForm_main::ConnectHandlers() {
    connect(tbMini, &QToolButton::clicked, modes_, &WindowModes::tbMiniClick);
    connect(tbMaxi, &QToolButton::clicked, modes_, &WindowModes::tbMaxiClick);
    connect(tbAbout, &QToolButton::clicked, this, &TForm_main::tbAboutClick);
    connect(tbHelp, &QToolButton::clicked, this, &TForm_main::tbHelpClick);

    PictureLists& pictures = catalogue_->pictures();
    CategoryList& categories = catalogue_->categories();
    connect(tbPicForward, &QToolButton::clicked, &pictures, &PictureLists::tbPicForwardClick);
    connect(tbPicBack, &QToolButton::clicked, &pictures, &PictureLists::tbPicBackClick);
    connect(tbCatDown, &QToolButton::clicked, &categories, &CategoryList::tbCatDownClick);
    connect(tbCatUp, &QToolButton::clicked, &categories, &CategoryList::tbCatUpClick);

    TrayController& tray = *tray_;
    connect(tray.OpenVorkel1, &QAction::triggered, this, [this] { OpenOnPage(0); });
    connect(tray.PictureOptions1, &QAction::triggered, this, [this] { OpenOnPage(1); });
    connect(tray.CommonOptions1, &QAction::triggered, this, [this] { OpenOnPage(2); });
    connect(tray.SwitchNow1, &QAction::triggered, changes_, &ChangeController::SwitchNow1Click);
    connect(tray.About1, &QAction::triggered, this, &TForm_main::tbAboutClick);
    connect(tray.Help1, &QAction::triggered, this, &TForm_main::tbHelpClick);
    // Exit during a long edit: the edit stops after its current record, saves, then the program
    // closes.
    connect(tray.Exit1, &QAction::triggered, this, &TForm_main::ExitAfterEdits);
    ConnectEditing();
    ConnectPauseAndPrevious();
    BuildPictureMenu();

    // A change that failed is said where the user looks: the status bar, the tray icon's tip and,
    // where the desktop has a notification service, one notification per cause, replaced by the
    // next (the tries after a failure come with a growing pause). A change that works clears the
    // note.
    connect(session_, &app::Session::changeFailed, this, [this](const QString& reason) {
        const QString text = app::ChangeFailureSentence(reason);
        sbMain->setPanelText(kMessagePanel, text);
        tray_->SetToolTipNote(text);
    });
    // Another program's edit of a data file is never lost without a word: the status bar says
    // what happened, and a box that does not block says it once where the user looks.
    connect(session_, &app::Session::changeCommandFailed, this, [this](const QString& reason) {
        sbMain->setPanelText(kMessagePanel,
                             tr("The command after the change failed: %1").arg(reason));
    });
    connect(session_, &app::Session::fileChangedOutside, this, [this](const QString& sentence) {
        sbMain->setPanelText(kMessagePanel, sentence);
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Vorkel"), sentence,
                                    QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("outsideEditBox"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    });
    connect(session_, &app::Session::wallpaperChanged, this, [this] {
        if (tray_->HasNote()) {
            sbMain->setPanelText(kMessagePanel, {});
            tray_->SetToolTipNote({});
        }
    });
}

}  // namespace vorkel::gui
