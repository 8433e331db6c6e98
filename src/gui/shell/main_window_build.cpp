// The window's composition: the main toolbar, the panels in their places, the status bar.
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/catalogue/catalogue_panel.h"
#include "gui/editing/catalogue_actions.h"
#include "gui/shell/main_window.h"
#include "gui/shell/tray.h"
#include "gui/wallpaper/change_controller.h"
#include "gui/wallpaper/picture_options_panel.h"
#include "gui/widgets/control_makers.h"
#include "gui/widgets/status_panels.h"

namespace vorkel::gui {
namespace {

constexpr int kTabSetWidth = 230;

// Pictures of ilIcons for the buttons whose index the menus and lists do not fix elsewhere.
constexpr int kImageChangeWall = 0;
constexpr int kImagePreviewWall = 2;
constexpr int kImageMini = 13;
constexpr int kImageMaxi = 14;
constexpr int kImageAbout = 1;
constexpr int kImageHelp = 26;

}  // namespace

void TForm_main::BuildControls() {
    BuildStatusBar();
    catalogue_ = new CataloguePanel(*session_, gate_, sbMain, this);
    editing_ = new CatalogueActions(*session_, *catalogue_, gate_, sbMain, this);
    pictureOptions_ = new PictureOptionsPanel(*session_, this);
    changes_ = new ChangeController(*session_, gate_, this);
    tray_ = new TrayController(*this, options_.trayWaitMs);
    BuildToolbar();
    BuildPreview();

    pMain = new QWidget(this);
    pMain->setObjectName(QStringLiteral("pMain"));
    auto* mainRow = new QHBoxLayout(pMain);
    mainRow->setContentsMargins(0, 0, 0, 0);
    sCatList = new QSplitter(Qt::Horizontal, pMain);
    sCatList->setObjectName(QStringLiteral("sCatList"));
    sCatList->setOpaqueResize(false);
    sCatList->setChildrenCollapsible(false);
    mainRow->addWidget(sCatList);
    sCatList->addWidget(catalogue_->LeftColumn());

    pMRight = new QWidget(sCatList);
    pMRight->setObjectName(QStringLiteral("pMRight"));
    auto* rightColumn = new QVBoxLayout(pMRight);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    pcMain = new QTabWidget(pMRight);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    rightColumn->addWidget(pcMain);
    sCatList->setStretchFactor(0, 0);
    sCatList->setStretchFactor(1, 1);
    pcMain->addTab(catalogue_->PicturesPage(), tr("Pictures/Folders"));
    pcMain->addTab(pictureOptions_->page, tr("Picture Options"));
    pcMain->addTab(changes_->page, tr("Common Options"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(tbMain);
    column->addWidget(pictureOptions_->tbPropMini);
    column->addWidget(pMain, 1);
    column->addWidget(sbMain);
}

void TForm_main::BuildToolbar() {
    tbMain = new QWidget(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    ToolRow main(tbMain);
    tbChangeWall = main.Button("tbChangeWall", tr("Change Wallpaper Now"), kImageChangeWall);
    tbPreviewWall = main.Button("tbPreviewWall", tr("Preview mode"), kImagePreviewWall);
    tbPreviewWall->setCheckable(true);
    tbSep1 = main.Separator("tbSep1");
    tbNewCat = main.Button("tbNewCat", tr("Add Folder as new Category"), 4, editing_->pmAdd);
    tbNewCat->setDefaultAction(editing_->AddFolderasnewCategory);
    tbNewCatList =
        main.Button("tbNewCatList", tr("Add Folder into current Category"), 5, editing_->pmAddCL);
    tbNewCatList->setDefaultAction(editing_->AddFolderintocurrentCategoryL);
    tbSep2 = main.Separator("tbSep2");
    tbDelCat = main.Button("tbDelCat", tr("Remove Category"), 7);
    tbDelPics = main.Button("tbDelPics", tr("Remove Picture(s)/Folder(s) from List"), 8);
    tbCatUp = main.Button("tbCatUp", tr("Category back"), 9);
    tbCatDown = main.Button("tbCatDown", tr("Category forward"), 11);
    tbPicBack = main.Button("tbPicBack", tr("Picture back"), 10);
    tbPicForward = main.Button("tbPicForward", tr("Picture forward"), 12);
    tbSep3 = main.Separator("tbSep3");
    tbMini = main.Button("tbMini", tr("Minimize"), kImageMini);
    tbMaxi = main.Button("tbMaxi", tr("Maximize"), kImageMaxi);
    tbSep4 = main.Separator("tbSep4");
    tbAbout = main.Button("tbAbout", tr("About"), kImageAbout);
    tbHelp = main.Button("tbHelp", tr("Help"), kImageHelp);
    main.End();
}

void TForm_main::BuildStatusBar() {
    sbMain = new StatusPanels(this);
    sbMain->setObjectName(QStringLiteral("sbMain"));
    sbMain->setPanelWidths({197, kTabSetWidth + 4, 200, 5});
}

}  // namespace vorkel::gui
