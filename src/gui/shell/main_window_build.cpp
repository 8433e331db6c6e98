// The main window's controls: toolbars, menus, panels, lists and the status bar, with the names,
// captions, hints, tags and pictures of the window's design.
#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/editing/category_type_delegate.h"
#include "gui/shell/colour_box.h"
#include "gui/shell/icons.h"
#include "gui/shell/main_window.h"
#include "gui/shell/status_panels.h"

namespace vorkel::gui {
namespace {

constexpr int kButtonWidth = 39;
constexpr int kButtonHeight = 38;
constexpr int kDropDownWidth = 52;
constexpr int kSeparatorWidth = 8;
constexpr int kTabSetWidth = 230;

// Pictures of ilIcons for the buttons whose index the menus and lists do not fix elsewhere.
constexpr int kImageChangeWall = 0;
constexpr int kImagePreviewWall = 2;
constexpr int kImageMini = 13;
constexpr int kImageMaxi = 14;
constexpr int kImageAbout = 1;
constexpr int kImageHelp = 26;

class ToolRow {
  public:
    ToolRow(QWidget* bar) : bar_(bar), row_(new QHBoxLayout(bar)) {
        row_->setContentsMargins(0, 0, 0, 0);
        row_->setSpacing(0);
    }

    QToolButton* Button(const char* name, const QString& hint, int image, QMenu* menu = nullptr) {
        auto* button = new QToolButton(bar_);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        button->setText(hint);
        button->setIcon(ListIcon("ilIcons", image));
        button->setIconSize({32, 32});
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        if (menu != nullptr) {
            button->setMenu(menu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setFixedSize(kDropDownWidth, kButtonHeight);
        } else {
            button->setFixedSize(kButtonWidth, kButtonHeight);
        }
        row_->addWidget(button);
        return button;
    }

    QFrame* Separator(const char* name) {
        auto* separator = new QFrame(bar_);
        separator->setObjectName(QLatin1String(name));
        separator->setFrameShape(QFrame::VLine);
        separator->setFrameShadow(QFrame::Sunken);
        separator->setFixedSize(kSeparatorWidth, kButtonHeight);
        row_->addWidget(separator);
        return separator;
    }

    void Add(QWidget* widget) { row_->addWidget(widget); }
    void End() { row_->addStretch(1); }

  private:
    QWidget* bar_;
    QHBoxLayout* row_;
};

QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, int image, int tag) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(caption);
    if (image >= 0) {
        action->setIcon(ListIcon("ilIcons", image));
    }
    action->setData(tag);
    return action;
}

QAction* Separator(QMenu* menu, const char* name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(QLatin1String(name));
    return action;
}

QTreeWidget* ReportList(QWidget* parent, const char* name, const QStringList& columns,
                        const QList<int>& widths, const QList<int>& rightAligned) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setColumnCount(static_cast<int>(columns.size()));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(false);
    list->header()->setMinimumSectionSize(0);
    for (int i = 0; i < widths.size(); ++i) {
        list->header()->resizeSection(i, widths[i]);
    }
    for (int column : rightAligned) {
        list->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    return list;
}

}  // namespace

void TForm_main::BuildControls() {
    BuildMenus();
    BuildToolbars();
    BuildPanels();
    BuildStatusBar();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(tbMain);
    column->addWidget(tbPropMini);
    column->addWidget(pMain, 1);
    column->addWidget(sbMain);

    ttChange = new QTimer(this);
    ttChange->setObjectName(QStringLiteral("ttChange"));
    ttChange->setInterval(5000);
}

void TForm_main::BuildMenus() {
    pm_m = new QMenu(this);
    pm_m->setObjectName(QStringLiteral("pm_m"));
    OpenVorkel1 = pm_m->addAction(ListIcon("imPm", 0), tr("Open Vorkel"));
    OpenVorkel1->setObjectName(QStringLiteral("OpenVorkel1"));
    QFont bold = OpenVorkel1->font();
    bold.setBold(true);
    OpenVorkel1->setFont(bold);
    pm_m->setDefaultAction(OpenVorkel1);
    SwitchNow1 = pm_m->addAction(ListIcon("imPm", 1), tr("Switch NOW!"));
    SwitchNow1->setObjectName(QStringLiteral("SwitchNow1"));
    PictureOptions1 = pm_m->addAction(tr("Picture Options"));
    PictureOptions1->setObjectName(QStringLiteral("PictureOptions1"));
    CommonOptions1 = pm_m->addAction(tr("Common Options"));
    CommonOptions1->setObjectName(QStringLiteral("CommonOptions1"));
    Separator(pm_m, "N3");
    About1 = pm_m->addAction(ListIcon("imPm", 2), tr("About"));
    About1->setObjectName(QStringLiteral("About1"));
    Help1 = pm_m->addAction(tr("Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Separator(pm_m, "N2");
    Exit1 = pm_m->addAction(tr("Exit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));

    pmAdd = new QMenu(this);
    pmAdd->setObjectName(QStringLiteral("pmAdd"));
    AddFolderasnewCategory =
        MenuItem(pmAdd, "AddFolderasnewCategory", tr("Add Folder as new Category"), 4, 2);
    Addnewcategory = MenuItem(pmAdd, "Addnewcategory", tr("Add new category"), 3, 1);

    pmAddCL = new QMenu(this);
    pmAddCL->setObjectName(QStringLiteral("pmAddCL"));
    AddFolderintocurrentCategoryL = MenuItem(pmAddCL, "AddFolderintocurrentCategoryL",
                                             tr("Add Folder into current Category"), 5, 3);
    AddPicturesintocurrentCategoryL = MenuItem(pmAddCL, "AddPicturesintocurrentCategoryL",
                                               tr("Add Pictures into current Category"), 6, 4);

    pmArrange = new QMenu(this);
    pmArrange->setObjectName(QStringLiteral("pmArrange"));
    MenuItem(pmArrange, "Auto", tr("Auto"), 25, 99);
    MenuItem(pmArrange, "Stretch", tr("Stretch"), 16, 1);
    MenuItem(pmArrange, "StretchandTilefromcenter", tr("Stretch and Tile from center"), 18, 2);
    MenuItem(pmArrange, "StretchandTilefromborder", tr("Stretch and Tile from border"), 17, 3);
    Separator(pmArrange, "N1");
    MenuItem(pmArrange, "NoStretch", tr("No Stretch"), 15, 4);
    MenuItem(pmArrange, "Tilefromcenter", tr("Tile from center"), 20, 5);
    MenuItem(pmArrange, "Tilefromborder", tr("Tile from border"), 19, 6);

    pmTurn = new QMenu(this);
    pmTurn->setObjectName(QStringLiteral("pmTurn"));
    auto* turnGroup = new QActionGroup(pmTurn);
    for (QAction* item : {MenuItem(pmTurn, "noturn", tr("no turn"), 21, 1),
                          MenuItem(pmTurn, "turnleft90", tr("turn left 90"), 23, 2),
                          MenuItem(pmTurn, "turnright90", tr("turn right 90"), 22, 3),
                          MenuItem(pmTurn, "turn180", tr("turn 180"), 24, 4)}) {
        item->setCheckable(true);
        turnGroup->addAction(item);
    }
    pmTurn->actions().constFirst()->setChecked(true);

    pmCat = new QMenu(this);
    pmCat->setObjectName(QStringLiteral("pmCat"));
    auto* typeGroup = new QActionGroup(pmCat);
    Monitoring1 = MenuItem(pmCat, "Monitoring1", tr("Monitoring"), -1, 1);
    Usual1 = MenuItem(pmCat, "Usual1", tr("Listed"), -1, 0);
    for (QAction* item : {Monitoring1, Usual1}) {
        item->setCheckable(true);
        typeGroup->addAction(item);
    }
}

void TForm_main::BuildToolbars() {
    tbMain = new QWidget(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    ToolRow main(tbMain);
    tbChangeWall = main.Button("tbChangeWall", tr("Change Wallpaper Now"), kImageChangeWall);
    tbPreviewWall = main.Button("tbPreviewWall", tr("Preview mode"), kImagePreviewWall);
    tbPreviewWall->setCheckable(true);
    tbSep1 = main.Separator("tbSep1");
    tbNewCat = main.Button("tbNewCat", tr("Add Folder as new Category"), 4, pmAdd);
    tbNewCat->setDefaultAction(AddFolderasnewCategory);
    tbNewCatList = main.Button("tbNewCatList", tr("Add Folder into current Category"), 5, pmAddCL);
    tbNewCatList->setDefaultAction(AddFolderintocurrentCategoryL);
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

    tbPropMini = new QWidget(this);
    tbPropMini->setObjectName(QStringLiteral("tbPropMini"));
    ToolRow mini(tbPropMini);
    tbArrange = mini.Button("tbArrange", tr("Auto"), 25, pmArrange);
    tbTurn = mini.Button("tbTurn", tr("no turn"), 21, pmTurn);
    tbcbFon = new ColourBox(tbPropMini);
    tbcbFon->setObjectName(QStringLiteral("tbcbFon"));
    tbcbFon->setToolTip(tr("Background Color"));
    tbcbFon->setProperty("tag", 2);
    tbcbFon->setFixedWidth(137);
    mini.Add(tbcbFon);
    mini.End();
}

void TForm_main::BuildPanels() {
    pMain = new QWidget(this);
    pMain->setObjectName(QStringLiteral("pMain"));
    auto* mainRow = new QHBoxLayout(pMain);
    mainRow->setContentsMargins(0, 0, 0, 0);

    sCatList = new QSplitter(Qt::Horizontal, pMain);
    sCatList->setObjectName(QStringLiteral("sCatList"));
    sCatList->setOpaqueResize(false);
    sCatList->setChildrenCollapsible(false);
    mainRow->addWidget(sCatList);

    pan_left = new QWidget(sCatList);
    pan_left->setObjectName(QStringLiteral("pan_left"));
    auto* leftColumn = new QVBoxLayout(pan_left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    p_catactive = new QFrame(pan_left);
    p_catactive->setObjectName(QStringLiteral("p_catactive"));
    p_catactive->setFixedHeight(7);
    p_catactive->hide();
    leftColumn->addWidget(p_catactive);

    sCatIm = new QSplitter(Qt::Vertical, pan_left);
    sCatIm->setObjectName(QStringLiteral("sCatIm"));
    sCatIm->setOpaqueResize(false);
    sCatIm->setChildrenCollapsible(false);
    leftColumn->addWidget(sCatIm);

    lvCategory = ReportList(sCatIm, "lvCategory",
                            {tr("Category name"), tr("Type"), tr("Amount"), tr("Size")},
                            {80, 50, 60, 50}, {2, 3});
    lvCategory->setSelectionMode(QAbstractItemView::SingleSelection);
    lvCategory->setItemDelegateForColumn(1, new CategoryTypeDelegate(lvCategory));
    lvCategory->setSortingEnabled(true);
    lvCategory->sortByColumn(0, Qt::AscendingOrder);

    pan_show = new QFrame(sCatIm);
    pan_show->setObjectName(QStringLiteral("pan_show"));
    pan_show->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pan_show->setAutoFillBackground(true);
    QPalette white = pan_show->palette();
    white.setColor(QPalette::Window, Qt::white);
    pan_show->setPalette(white);
    pan_show->setMinimumHeight(20);
    auto* showLayout = new QVBoxLayout(pan_show);
    showLayout->setContentsMargins(1, 1, 1, 1);
    Image321 = new QLabel(pan_show);
    Image321->setObjectName(QStringLiteral("Image321"));
    Image321->setAlignment(Qt::AlignCenter);
    showLayout->addWidget(Image321);
    sCatIm->setStretchFactor(0, 1);
    sCatIm->setStretchFactor(1, 0);

    pMRight = new QWidget(sCatList);
    pMRight->setObjectName(QStringLiteral("pMRight"));
    auto* rightColumn = new QVBoxLayout(pMRight);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    pcMain = new QTabWidget(pMRight);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    rightColumn->addWidget(pcMain);
    sCatList->setStretchFactor(0, 0);
    sCatList->setStretchFactor(1, 1);

    auto* pictures = new QWidget;
    pictures->setObjectName(QStringLiteral("tsPictures"));
    auto* picturesColumn = new QVBoxLayout(pictures);
    picturesColumn->setContentsMargins(0, 0, 0, 0);
    picturesColumn->setSpacing(0);
    p_listactive = new QFrame(pictures);
    p_listactive->setObjectName(QStringLiteral("p_listactive"));
    p_listactive->setFixedHeight(7);
    p_listactive->hide();
    picturesColumn->addWidget(p_listactive);
    pan_right = new QWidget(pictures);
    pan_right->setObjectName(QStringLiteral("pan_right"));
    auto* listColumn = new QVBoxLayout(pan_right);
    listColumn->setContentsMargins(0, 0, 0, 0);
    lvList = ReportList(pan_right, "lvList",
                        {tr("Name"), tr("Type"), tr("Size"), tr("Width"), tr("Height"),
                         tr("Date and Time of addition"), tr("Full path"), tr("id"), tr("dir")},
                        {150, 50, 50, 50, 50, 150, 250, 0, 0}, {2, 3, 4});
    lvList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvSpy = ReportList(
        pan_right, "lvSpy",
        {tr("Full paths of monitoring folders"), tr("Amount"), tr("Total size"), tr("id")},
        {200, 60, 75, 0}, {1, 2});
    lvSpy->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvSpy->hide();
    listColumn->addWidget(lvList);
    listColumn->addWidget(lvSpy);
    picturesColumn->addWidget(pan_right);
    pcMain->addTab(pictures, tr("Pictures/Folders"));

    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("tsPictureOptions"));
    BuildPictureOptionsPage(options);
    pcMain->addTab(options, tr("Picture Options"));

    auto* common = new QWidget;
    common->setObjectName(QStringLiteral("tsCommonOptions"));
    BuildCommonOptionsPage(common);
    pcMain->addTab(common, tr("Common Options"));
}

void TForm_main::BuildStatusBar() {
    sbMain = new StatusPanels(this);
    sbMain->setObjectName(QStringLiteral("sbMain"));
    sbMain->setPanelWidths({197, kTabSetWidth + 4, 200, 5});

    tsMon = new QTabBar(sbMain);
    tsMon->setObjectName(QStringLiteral("tsMon"));
    tsMon->setShape(QTabBar::RoundedSouth);
    tsMon->setDrawBase(false);
    tsMon->setExpanding(false);
    tsMon->setFixedWidth(kTabSetWidth);
    tsMon->addTab(tr("Pictures"));
}

}  // namespace vorkel::gui
