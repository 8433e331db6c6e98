// The catalogue panel's widgets and their connections.
#include "gui/catalogue/catalogue_panel.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/app/session.h"
#include "gui/catalogue/category_list_model.h"
#include "gui/catalogue/category_type_delegate.h"
#include "gui/catalogue/folder_list_model.h"
#include "gui/catalogue/picture_list_model.h"
#include "gui/widgets/control_makers.h"
#include "gui/widgets/resize_watch.h"
#include "gui/widgets/status_panels.h"

namespace vorkel::gui {
namespace {

constexpr int kTabSetWidth = 230;
constexpr int kStripHeight = 7;

QFrame* FocusStrip(QWidget* parent, const char* name) {
    auto* strip = new QFrame(parent);
    strip->setObjectName(QLatin1String(name));
    strip->setFixedHeight(kStripHeight);
    strip->hide();
    return strip;
}

void SetColumnWidths(QTreeView* list, const int* widths, int count) {
    for (int i = 0; i < count; ++i) {
        list->setColumnWidth(i, widths[i]);
    }
}

}  // namespace

CataloguePanel::CataloguePanel(app::Session& session, RefreshGate& gate, StatusPanels* statusBar,
                               QWidget* window)
    : QObject(window), session_(session), gate_(gate), statusBar_(statusBar), window_(window) {
    BuildLeftColumn(window);
    BuildPicturesPage();
    // The pane follows the panel's size, never the picture's.
    Image321->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    WatchResize(Image321, [this] { pan_showResize(); });
    paneWork_ = new QFutureWatcher<app::Composition>(this);
    connect(paneWork_, &QFutureWatcherBase::finished, this, &CataloguePanel::ShowPaneComposition);
    // The pane lies on the fill colour: a new colour draws it again at once.
    connect(&session_, &app::Session::pictureOptionsChanged, this, [this] {
        if ((!Image321->pixmap().isNull() || paneBusy_) &&
            session_.FillColour() != paneFillColour_) {
            DrawPane(paneNearest_);
        }
    });

    tsMon = new QTabBar(statusBar_);
    tsMon->setObjectName(QStringLiteral("tsMon"));
    tsMon->setAccessibleName(tr("Pictures or monitoring folders"));
    tsMon->setShape(QTabBar::RoundedSouth);
    tsMon->setDrawBase(false);
    tsMon->setExpanding(false);
    // Wide and high enough for both tabs in the desktop's font: never clipped.
    tsMon->addTab(tr("Pictures"));
    tsMon->addTab(tr("Monitoring folders"));
    const QSize both = tsMon->sizeHint();
    tsMon->removeTab(1);
    tsMon->setFixedWidth(qMax(kTabSetWidth, both.width()));
    statusBar_->fitHeight(both.height());

    connect(tsMon, &QTabBar::currentChanged, this, &CataloguePanel::tsMonChange);
    connect(lvCategory->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CataloguePanel::lvCategorySelectionChanged);
    connect(lvList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CataloguePanel::lvListSelectionChanged);
    connect(categoryModel, &CategoryListModel::nameEdited, this, &CataloguePanel::lvCategoryEdited);
    connect(lvCategory->header(), &QHeaderView::sectionClicked, this,
            &CataloguePanel::lvCategoryColumnClick);
    connect(lvList->header(), &QHeaderView::sectionClicked, this,
            &CataloguePanel::lvListColumnClick);
    // The folder list only remembers the folder last selected (its whole path).
    connect(lvSpy->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (!selected.isEmpty()) {
                    selectedFolderCaption_ =
                        folderModel->FullPath(selected.indexes().first().row());
                }
            });
    for (QAbstractItemView* list :
         {static_cast<QAbstractItemView*>(lvCategory), static_cast<QAbstractItemView*>(lvList),
          static_cast<QAbstractItemView*>(lvSpy)}) {
        list->viewport()->installEventFilter(this);
    }
    // Focus entering a list (lvSpy stands in the picture list's place).
    for (QWidget* list : {static_cast<QWidget*>(lvCategory), static_cast<QWidget*>(lvList),
                          static_cast<QWidget*>(lvSpy)}) {
        list->installEventFilter(this);
    }
}

CataloguePanel::~CataloguePanel() = default;

void CataloguePanel::BuildLeftColumn(QWidget* window) {
    pan_left = new QWidget(window);
    pan_left->setObjectName(QStringLiteral("pan_left"));
    auto* leftColumn = new QVBoxLayout(pan_left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    p_catactive = FocusStrip(pan_left, "p_catactive");
    leftColumn->addWidget(p_catactive);

    sCatIm = new QSplitter(Qt::Vertical, pan_left);
    sCatIm->setObjectName(QStringLiteral("sCatIm"));
    sCatIm->setOpaqueResize(false);
    sCatIm->setChildrenCollapsible(false);
    leftColumn->addWidget(sCatIm);

    categoryModel = new CategoryListModel(this);
    lvCategory =
        ReportView(sCatIm, "lvCategory", tr("Categories"), categoryModel, {80, 50, 60, 50});
    lvCategory->setSelectionMode(QAbstractItemView::SingleSelection);
    lvCategory->setItemDelegateForColumn(
        1, new CategoryTypeDelegate([this] { return listHasFocus_; }, lvCategory));
    lvCategory->setMouseTracking(true);  // the Type cell under the pointer
    // Renaming in place: a second click on the selected name, or F2, as in file managers.
    lvCategory->setEditTriggers(QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed);
    // A long name is shortened on screen only; the row keeps the whole name.
    lvCategory->setTextElideMode(Qt::ElideRight);
    lvCategory->header()->setSortIndicatorShown(true);
    lvCategory->header()->setSortIndicator(0, Qt::AscendingOrder);

    pan_show = new QFrame(sCatIm);
    pan_show->setObjectName(QStringLiteral("pan_show"));
    pan_show->setAccessibleName(tr("Picture preview"));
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
    Image321->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);  // the pane sets the size
    showLayout->addWidget(Image321);
    sCatIm->setStretchFactor(0, 1);
    sCatIm->setStretchFactor(1, 0);
}

void CataloguePanel::BuildPicturesPage() {
    picturesPage = new QWidget;
    picturesPage->setObjectName(QStringLiteral("tsPictures"));
    auto* picturesColumn = new QVBoxLayout(picturesPage);
    picturesColumn->setContentsMargins(0, 0, 0, 0);
    picturesColumn->setSpacing(0);
    p_listactive = FocusStrip(picturesPage, "p_listactive");
    picturesColumn->addWidget(p_listactive);
    pan_right = new QWidget(picturesPage);
    pan_right->setObjectName(QStringLiteral("pan_right"));
    auto* listColumn = new QVBoxLayout(pan_right);
    listColumn->setContentsMargins(0, 0, 0, 0);
    pictureModel = new PictureListModel(this);
    lvList = ReportView(pan_right, "lvList", tr("Pictures"), pictureModel,
                        {150, 50, 50, 50, 50, 150, 250, 0, 0});
    lvList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    folderModel = new FolderListModel(this);
    lvSpy = ReportView(pan_right, "lvSpy", tr("Folders"), folderModel, {200, 60, 75, 0});
    lvSpy->header()->setSectionsClickable(false);  // the folder list has no sorting
    lvSpy->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvSpy->hide();
    listColumn->addWidget(lvList);
    listColumn->addWidget(lvSpy);
    picturesColumn->addWidget(pan_right);
}

void CataloguePanel::PutDesignedWidths(app::ControlValues& values) const {
    for (int i = 0; i < 4; ++i) {
        values.catWidths[static_cast<std::size_t>(i)] = lvCategory->columnWidth(i);
    }
    for (int i = 0; i < 9; ++i) {
        values.listWidths[static_cast<std::size_t>(i)] = lvList->columnWidth(i);
    }
}

void CataloguePanel::ApplyColumnWidths(const app::ControlValues& values) {
    SetColumnWidths(lvCategory, values.catWidths.data(), 4);
    SetColumnWidths(lvList, values.listWidths.data(), 9);
    lvList->setColumnWidth(7, 0);
    lvList->setColumnWidth(8, 0);
}

void CataloguePanel::StoreColumnWidths(app::Session& session) const {
    for (int i = 0; i < lvCategory->header()->count(); ++i) {
        session.SetCategoryColumnWidth(i, lvCategory->columnWidth(i));
    }
    for (int i = 0; i < lvList->header()->count(); ++i) {
        session.SetPictureColumnWidth(i, lvList->columnWidth(i));
    }
}

bool CataloguePanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == lvSpy) {
        FitFolderPaths();
    } else if (event->type() == QEvent::FocusIn) {
        if (watched == lvCategory) {
            lvCategoryEnter();
        } else if (watched == lvList || watched == lvSpy) {
            lvListEnter();
        }
    } else if (event->type() == QEvent::ContextMenu &&
               (watched == lvCategory || watched == lvCategory->viewport())) {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        // A keyboard request arrives at the list, a mouse one at its viewport.
        const QPoint at = watched == lvCategory
                              ? lvCategory->viewport()->mapFrom(lvCategory, menu->pos())
                              : menu->pos();
        lvCategoryContextMenu(menu->reason() == QContextMenuEvent::Keyboard, at);
        return true;
    } else if (event->type() == QEvent::KeyPress && watched == lvCategory &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 &&
               static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // F2 renames the selected category whichever cell is current, as in file managers (the
        // view's own F2 edits only the current cell, and only the name is editable).
        const QModelIndexList rows = lvCategory->selectionModel()->selectedRows();
        if (!rows.isEmpty()) {
            lvCategory->setCurrentIndex(rows.constFirst());
            lvCategory->edit(rows.constFirst());
        }
        return true;
    } else if (event->type() == QEvent::MouseMove && watched == lvCategory->viewport()) {
        lvCategoryMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == lvCategory->viewport()) {
            const auto* press = static_cast<QMouseEvent*>(event);
            lvCategoryMouseDown(press->button(), press->position().toPoint());
        }
        for (QAbstractItemView* list :
             {static_cast<QAbstractItemView*>(lvCategory), static_cast<QAbstractItemView*>(lvList),
              static_cast<QAbstractItemView*>(lvSpy)}) {
            if (watched == list->viewport()) {
                // After the list has handled the press.
                QMetaObject::invokeMethod(
                    this, [this, list] { KeepARowSelected(list); }, Qt::QueuedConnection);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vorkel::gui
