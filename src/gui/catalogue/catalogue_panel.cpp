// The catalogue panel's widgets and their connections.
#include "gui/catalogue/catalogue_panel.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTabBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app/session.h"
#include "core/settings/settings_table.h"
#include "gui/catalogue/category_type_delegate.h"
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
    connect(lvCategory, &QTreeWidget::itemSelectionChanged, this,
            &CataloguePanel::lvCategorySelectionChanged);
    connect(lvList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CataloguePanel::lvListSelectionChanged);
    connect(lvCategory, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0) {
            lvCategoryEdited(item);
        }
    });
    connect(lvCategory->header(), &QHeaderView::sectionClicked, this,
            &CataloguePanel::lvCategoryColumnClick);
    connect(lvList->header(), &QHeaderView::sectionClicked, this,
            &CataloguePanel::lvListColumnClick);
    connect(lvSpy, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = lvSpy->selectedItems();
        if (!selected.isEmpty()) {
            selectedFolderCaption_ = selected.constFirst()->data(0, Qt::UserRole).toString();
        }
    });
    for (QAbstractItemView* list :
         {static_cast<QAbstractItemView*>(lvCategory), static_cast<QAbstractItemView*>(lvList),
          static_cast<QAbstractItemView*>(lvSpy)}) {
        list->viewport()->installEventFilter(this);
    }
    lvSpy->installEventFilter(this);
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

    lvCategory = ReportList(sCatIm, "lvCategory", tr("Categories"),
                            {tr("Category name"), tr("Type"), tr("Amount"), tr("Size")},
                            {80, 50, 60, 50}, {2, 3});
    lvCategory->setSelectionMode(QAbstractItemView::SingleSelection);
    lvCategory->setItemDelegateForColumn(1, new CategoryTypeDelegate(lvCategory));
    // Renaming in place: a second click on the selected name, or F2, as in file managers.
    lvCategory->setEditTriggers(QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed);
    // A long name is shortened on screen only; the row keeps the whole name.
    lvCategory->setTextElideMode(Qt::ElideRight);
    lvCategory->header()->setSectionsClickable(true);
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
    lvSpy = ReportList(
        pan_right, "lvSpy", tr("Folders"),
        {tr("Full paths of monitoring folders"), tr("Amount"), tr("Total size"), tr("id")},
        {200, 60, 75, 0}, {1, 2});
    lvSpy->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvSpy->hide();
    listColumn->addWidget(lvList);
    listColumn->addWidget(lvSpy);
    picturesColumn->addWidget(pan_right);
}

void CataloguePanel::PutDesignedWidths(settings::ControlValues& values) const {
    for (int i = 0; i < 4; ++i) {
        values.catWidths[static_cast<std::size_t>(i)] = lvCategory->columnWidth(i);
    }
    for (int i = 0; i < 9; ++i) {
        values.listWidths[static_cast<std::size_t>(i)] = lvList->columnWidth(i);
    }
}

void CataloguePanel::ApplyColumnWidths(const settings::ControlValues& values) {
    SetColumnWidths(lvCategory, values.catWidths.data(), 4);
    SetColumnWidths(lvList, values.listWidths.data(), 9);
    lvList->setColumnWidth(7, 0);
    lvList->setColumnWidth(8, 0);
}

void CataloguePanel::StoreColumnWidths(app::AppSettings& settings) const {
    for (int i = 0; i < lvCategory->columnCount(); ++i) {
        settings.SetCategoryColumnWidth(i, lvCategory->columnWidth(i));
    }
    for (int i = 0; i < lvList->header()->count(); ++i) {
        settings.SetPictureColumnWidth(i, lvList->columnWidth(i));
    }
}

bool CataloguePanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == lvSpy) {
        FitFolderPaths();
    } else if (event->type() == QEvent::MouseButtonPress) {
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
