// The page "Pictures/Folders": building it and `tsMon`, showing a category, the folder list,
// selecting and stepping through the pictures, sorting, and the keep-a-row-selected rule.
#include "gui/catalogue/picture_lists.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

#include "core/app/app_settings.h"
#include "core/app/session.h"
#include "gui/catalogue/category_list.h"
#include "gui/catalogue/focus_strip.h"
#include "gui/catalogue/folder_list_model.h"
#include "gui/catalogue/list_rows.h"
#include "gui/catalogue/picture_list_model.h"
#include "gui/widgets/control_makers.h"
#include "gui/widgets/failure_box.h"
#include "gui/widgets/path_shortening.h"
#include "gui/widgets/refresh_gate.h"
#include "gui/widgets/status_panels.h"
#include "gui/widgets/status_progress.h"
#include "gui/widgets/wait_cursor.h"
#include "gui/widgets/widget_area.h"

namespace vorkel::gui {
namespace {

// The smallest width of the tab bar; it grows wider only if both tab captions need more.
constexpr int kTabSetWidth = 230;
constexpr int kCellPadding = 8;  // the text margins of a list cell
// The picture list's column count, the same nine columns as PictureListModel, whose widths are
// saved and restored.
constexpr int kListColumns = 9;

// Adds the row to the selection without clearing it, makes it current without changing the
// selection, and scrolls to it.
void SelectRow(QTreeView* list, int row) {
    const QModelIndex index = list->model()->index(row, 0);
    list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    list->scrollTo(index);
}

// Selects row 0 only when the list has rows and nothing is selected, so an existing selection is
// never replaced.
void SelectFirstIfNone(QTreeView* list) {
    if (!list->selectionModel()->hasSelection() && list->model()->rowCount() > 0) {
        SelectRow(list, 0);
    }
}

}  // namespace

PictureLists::PictureLists(app::Session& session, RefreshGate& gate, const CategoryList& categories,
                           StatusPanels* statusBar, QWidget* window)
    : QObject(window),
      session_(session),
      gate_(gate),
      categories_(categories),
      statusBar_(statusBar),
      window_(window) {
    // The widgets must exist before the connections below reach their signals and selection
    // models.
    BuildPage();
    BuildMonitorTabs();
    connect(tsMon_, &QTabBar::currentChanged, this, &PictureLists::tsMonChange);
    connect(lvList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PictureLists::lvListSelectionChanged);
    connect(lvList_->header(), &QHeaderView::sectionClicked, this,
            &PictureLists::lvListColumnClick);
    // The folder list only remembers the folder last selected (its whole path).
    connect(lvSpy_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                // An emptied selection keeps the remembered path, so KeepARowSelected can restore
                // that folder after a click on empty space.
                if (!selected.isEmpty()) {
                    selectedFolderCaption_ =
                        folderModel_->FullPath(selected.indexes().first().row());
                }
            });
    for (QTreeView* list : {lvList_, lvSpy_}) {
        // Mouse presses, double-clicks and mouse context-menu requests arrive at the viewport, not
        // at the list.
        list->viewport()->installEventFilter(this);
    }
    // Focus entering a list (lvSpy stands in the picture list's place).
    for (QTreeView* list : {lvList_, lvSpy_}) {
        // On the lists themselves the filter sees focus-in, keyboard context-menu requests and
        // lvSpy's resizes.
        list->installEventFilter(this);
    }
}

PictureLists::~PictureLists() = default;

void PictureLists::BuildPage() {
    picturesPage_ = new QWidget;
    picturesPage_->setObjectName(QStringLiteral("tsPictures"));
    auto* picturesColumn = new QVBoxLayout(picturesPage_);
    picturesColumn->setContentsMargins(0, 0, 0, 0);
    picturesColumn->setSpacing(0);
    // The strip above the lists is recoloured by MarkEntered.
    p_listactive_ = FocusStrip(picturesPage_, "p_listactive");
    picturesColumn->addWidget(p_listactive_);
    pan_right_ = new QWidget(picturesPage_);
    pan_right_->setObjectName(QStringLiteral("pan_right"));
    auto* listColumn = new QVBoxLayout(pan_right_);
    listColumn->setContentsMargins(0, 0, 0, 0);
    pictureModel_ = new PictureListModel(this);
    lvList_ = ReportView(pan_right_, "lvList", tr("Pictures"), pictureModel_,
                         {150, 50, 50, 50, 50, 150, 250, 0, 0});
    lvList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    folderModel_ = new FolderListModel(this);
    lvSpy_ = ReportView(pan_right_, "lvSpy", tr("Folders"), folderModel_, {200, 60, 75, 0});
    lvSpy_->header()->setSectionsClickable(false);  // the folder list has no sorting
    lvSpy_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only tab 1 of tsMon shows the folder list; it starts hidden behind the picture list.
    lvSpy_->hide();
    listColumn->addWidget(lvList_);
    listColumn->addWidget(lvSpy_);
    picturesColumn->addWidget(pan_right_);
}

void PictureLists::BuildMonitorTabs() {
    // Parented to the status bar; PlaceMonitorTabs positions it there.
    tsMon_ = new QTabBar(statusBar_);
    tsMon_->setObjectName(QStringLiteral("tsMon"));
    tsMon_->setAccessibleName(tr("Pictures or monitoring folders"));
    tsMon_->setShape(QTabBar::RoundedSouth);
    tsMon_->setDrawBase(false);
    tsMon_->setExpanding(false);
    // Wide and high enough for both tabs in the desktop's font: never clipped.
    tsMon_->addTab(tr("Pictures"));
    tsMon_->addTab(tr("Monitoring folders"));
    const QSize both = tsMon_->sizeHint();
    // Measured with both tabs, then reduced to "Pictures". SetMonitorTabs adds the second tab back
    // for type 1 only.
    tsMon_->removeTab(1);
    tsMon_->setFixedWidth(qMax(kTabSetWidth, both.width()));
    // The status bar is made tall enough for the tabs.
    statusBar_->fitHeight(both.height());
}

// --- settings ---------------------------------------------------------------------------------

void PictureLists::PutDesignedWidths(app::ControlValues& values) const {
    for (int i = 0; i < kListColumns; ++i) {
        // The current widths of all nine columns are written into the values.
        values.listWidths[static_cast<std::size_t>(i)] = lvList_->columnWidth(i);
    }
}

void PictureLists::ApplyColumnWidths(const app::ControlValues& values) {
    for (int i = 0; i < kListColumns; ++i) {
        lvList_->setColumnWidth(i, values.listWidths[static_cast<std::size_t>(i)]);
    }
    // The id and dir columns stay hidden, whatever widths were stored for them.
    lvList_->setColumnWidth(7, 0);
    lvList_->setColumnWidth(8, 0);
}

void PictureLists::StoreColumnWidths(app::Session& session) const {
    // Every header section is stored through the session, one call per column.
    for (int i = 0; i < lvList_->header()->count(); ++i) {
        session.SetPictureColumnWidth(i, lvList_->columnWidth(i));
    }
}

// --- showing a category -----------------------------------------------------------------------

void PictureLists::ShowCategory() {
    // The old rows are gone before the session's scan starts, so the list never shows a stale
    // category during it.
    pictureModel_->Clear();
    const WaitCursor wait;
    StatusProgress progress(*statusBar_);
    app::ScanContext context;
    context.progress = &progress;
    PictureTable table;
    // The session fills the table and reports counts, notes and the save result in the view.
    const app::CategoryView view =
        session_.ShowCategory(categories_.CurrentCategory(), context, table);

    shownCount_ = view.shownCount;
    shownSizeKB_ = view.shownSizeKB;
    currentType_ = view.currentType;
    // The catalogue's order: a refilled list is not sorted again until the next header click.
    pictureModel_->SetRows(std::move(table));
    // The indicator is hidden because the new rows are in the catalogue's order, not in
    // pictureSort_'s.
    lvList_->header()->setSortIndicatorShown(false);
    ShowShowingNotes(view);
    // ShowFailure is given the save result reported by the session.
    ShowFailure(window_, view.saved);
}

void PictureLists::ShowShowingNotes(const app::CategoryView& view) {
    QStringList notes;
    if (!view.unreachableFolders.isEmpty()) {
        notes << tr("Not reachable (kept as recorded): ") +
                     view.unreachableFolders.join(QStringLiteral("; "));
    }
    if (!view.skippedNames.isEmpty()) {
        notes << tr("Left out of the monitored folders: ") +
                     view.skippedNames.join(QStringLiteral("; "));
    }
    const QString note = notes.join(QStringLiteral(" | "));
    // A note of an earlier showing gives way; another message stays.
    if (!note.isEmpty() || statusBar_->panelText(kMessagePanel) == showingNote_) {
        statusBar_->setPanelText(kMessagePanel, note);
    }
    // Remembered even when empty, so the next showing can tell its own note from another message.
    showingNote_ = note;
}

void PictureLists::ShowNoCategory() {
    // Forgetting the key makes the next selected row count as a new picture, even if it is the
    // same one.
    selectedPictureKey_.clear();
    currentPicturePath_.clear();
    pictureModel_->Clear();
    folderModel_->Clear();
}

void PictureLists::lvListColumnClick(int column) {
    // Sorted by column 2 ascending, a click on 2 turns it descending, and a later click on 3 keeps
    // it descending.
    pictureSort_.Click(column);
    const Qt::SortOrder order = pictureSort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    pictureModel_->sort(column, order);
    lvList_->header()->setSortIndicatorShown(true);
    lvList_->header()->setSortIndicator(column, order);
}

int PictureLists::PictureCount() const {
    return pictureModel_->rowCount();
}

// --- the folder list --------------------------------------------------------------------------

void PictureLists::FillFolderList() {
    const QFontMetrics metrics(lvSpy_->font());
    // The first three folder columns are sized to their header captions plus 15 pixels; the fourth
    // keeps its width.
    for (int column = 0; column < 3; ++column) {
        lvSpy_->setColumnWidth(
            column,
            metrics.horizontalAdvance(folderModel_->headerData(column, Qt::Horizontal).toString()) +
                15);
    }
    const QString& category = categories_.CurrentCategory();
    // Only a monitoring category has folders; any other category empties the list.
    if (categories_.IsMonitoring(category)) {
        folderModel_->SetRows(session_.MonitoredFolders(category));
    } else {
        folderModel_->Clear();
    }
    // Path width depends on the widths just set, so fitting comes last.
    FitFolderPaths();
}

void PictureLists::FitFolderPaths() {
    // Runs again whenever the list changes its size, so the first fill, made before the window
    // has its size, is fitted once it has.
    const QFontMetrics metrics(lvSpy_->font());
    // With a 500-pixel list and columns 1 and 2 at 60 and 75, the path column gets 500 - 60 - 75 -
    // 5 = 360.
    const int pathWidth = lvSpy_->width() - lvSpy_->columnWidth(1) - lvSpy_->columnWidth(2) - 5;
    lvSpy_->setColumnWidth(0, pathWidth);
    folderModel_->FitPaths([&metrics, pathWidth](const QString& path) {
        // The text is shortened to 8 pixels less than the column, 352 in that case, leaving room
        // for the cell margins.
        return ShortenPath(path, metrics, pathWidth - kCellPadding);
    });
}

QStringList PictureLists::SelectedFolderIds() const {
    QStringList ids;
    // SelectedRows gives ascending rows, so the ids come from top to bottom.
    for (int row : SelectedRows(lvSpy_)) {
        ids << folderModel_->FolderId(row);
    }
    return ids;
}

QStringList PictureLists::SelectedFolderPaths() const {
    QStringList paths;
    for (int row : SelectedRows(lvSpy_)) {
        paths << folderModel_->FullPath(row);
    }
    return paths;
}

void PictureLists::SelectFolderRows(const QStringList& folderIds) {
    QItemSelection rows;
    for (int row = 0; row < folderModel_->rowCount(); ++row) {
        // Ids not in the list are ignored, and an empty list clears the selection.
        if (folderIds.contains(folderModel_->FolderId(row))) {
            rows.select(folderModel_->index(row, 0), folderModel_->index(row, 0));
        }
    }
    // ClearAndSelect replaces any earlier folder selection.
    lvSpy_->selectionModel()->select(
        rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QShortcut* PictureLists::AddFolderListShortcut(const QKeySequence& key) {
    auto* shortcut = new QShortcut(key, lvSpy_);
    // WidgetShortcut makes the key act only while the folder list has focus.
    shortcut->setContext(Qt::WidgetShortcut);
    return shortcut;
}

// --- the tab set on the status bar ------------------------------------------------------------

void PictureLists::PlaceMonitorTabs() {
    // Placed just right of the status bar's first panel, as tall as the bar.
    tsMon_->setGeometry(statusBar_->panelWidth(0) + 1, 0, tsMon_->width(), statusBar_->height());
}

void PictureLists::SetMonitorTabs(int type) {
    PlaceMonitorTabs();
    // Type 1 opens on "Monitoring folders"; every other type has only "Pictures".
    const int tab = type == 1 ? 1 : 0;
    {
        // Blocking currentChanged keeps the removals and additions from calling tsMonChange with
        // passing indices; one explicit call follows.
        const QSignalBlocker quiet(tsMon_);
        while (tsMon_->count() > 0) {
            tsMon_->removeTab(0);
        }
        tsMon_->addTab(tr("Pictures"));
        if (type == 1) {
            tsMon_->addTab(tr("Monitoring folders"));
        }
        tsMon_->setCurrentIndex(tab);
    }
    tsMonChange(tab);
}

// Index -1, an empty tab bar, changes neither list's visibility.
void PictureLists::tsMonChange(int index) {
    if (index == 0) {
        lvList_->show();
        lvSpy_->hide();
    } else if (index == 1) {
        lvList_->hide();
        lvSpy_->show();
        FillFolderList();
        // FillFolderList runs on every switch to tab 1, so the folder list reflects the current
        // category.
        SelectFirstIfNone(lvSpy_);
    }
    if (!pictureToSelect_.isEmpty()) {
        // A picture just dropped onto the category is selected and shown: found by its full path
        // (a file of the same name in another folder is another picture), the last row first, where
        // an added picture lands. Asked for once: when
        // it is not in the list, the first picture is selected as usual, now and later.
        const QString wanted = std::exchange(pictureToSelect_, QString());
        for (int row = pictureModel_->rowCount() - 1; row >= 0; --row) {
            if (pictureModel_->FullPath(row) == wanted) {
                lvList_->selectionModel()->clearSelection();
                // Clearing the key makes the row count as new in lvListSelectionChanged, so
                // pictureSelected fires even if that picture was shown before.
                selectedPictureKey_.clear();
                SelectRow(lvList_, row);
                return;
            }
        }
    }
    SelectFirstIfNone(lvList_);
}

int PictureLists::MonitorTab() const {
    // -1 while the tab bar has no tabs.
    return tsMon_->currentIndex();
}

void PictureLists::SetMonitorTab(int index) {
    tsMon_->setCurrentIndex(index);
}

void PictureLists::ShowMonitorTabs(bool show) {
    tsMon_->setVisible(show);
}

int PictureLists::MonitorTabsWidth() const {
    return tsMon_->width();
}

void PictureLists::MoveMonitorTabsTo(int x) {
    tsMon_->move(x, tsMon_->y());
}

// --- the pictures -----------------------------------------------------------------------------

void PictureLists::lvListSelectionChanged() {
    // While the gate is closed, selection changes neither emit nor update selectedPictureKey_.
    if (!gate_.IsOpen()) {
        return;
    }
    const QModelIndexList selected = lvList_->selectionModel()->selectedRows();
    // Several rows at once change neither the current picture nor the pane.
    if (selected.size() != 1) {
        return;
    }
    const int row = selected.constFirst().row();
    const QString key = pictureModel_->RowKey(row);
    // Re-selecting the row already shown, as KeepARowSelected does, emits nothing.
    if (key == selectedPictureKey_) {
        return;
    }
    selectedPictureKey_ = key;
    const WaitCursor wait;
    // A record without description has no full path: the pane shows the failure picture.
    currentPicturePath_ =
        pictureModel_->HasDescription(row) ? pictureModel_->FullPath(row) : QString();
    // Receivers get an empty path for a record without description.
    Q_EMIT pictureSelected(currentPicturePath_);
}

void PictureLists::SelectPictureRow(int row) {
    const QModelIndex index = pictureModel_->index(row, 0);
    // Replaces the selection with that one row and makes it current, without scrolling.
    lvList_->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvList_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

QStringList PictureLists::SelectedPictureIds() const {
    QStringList ids;
    for (int row : SelectedRows(lvList_)) {
        ids << pictureModel_->PictureId(row);
    }
    return ids;
}

QStringList PictureLists::SelectedPictureFolderIds() const {
    QStringList ids;
    for (int row : SelectedRows(lvList_)) {
        // The dir text of a Listed category's rows is " ", which trims to empty and is skipped.
        // Duplicate ids are kept once, in top-to-bottom order.
        const QString id = pictureModel_->FolderId(row).trimmed();
        if (!id.isEmpty() && !ids.contains(id)) {
            ids << id;
        }
    }
    return ids;
}

void PictureLists::tbPicForwardClick() {
    StepPicture(1);
}

void PictureLists::tbPicBackClick() {
    StepPicture(-1);
}

void PictureLists::StepPicture(int step) {
    // An empty list has nothing to step to.
    const int count = pictureModel_->rowCount();
    if (count == 0) {
        return;
    }
    QItemSelectionModel* selection = lvList_->selectionModel();
    const QModelIndexList selected = selection->selectedRows();
    // With nothing selected, forward starts at the first row and back at the last.
    int first = step > 0 ? -1 : count;
    if (!selected.isEmpty()) {
        // Starting from count lets qMin find the topmost selected row.
        first = count;
        for (const QModelIndex& index : selected) {
            first = qMin(first, index.row());
        }
        // Only the topmost selected row is dropped. With rows 1 and 3 selected, forward leaves 2
        // and 3 selected.
        selection->select(pictureModel_->index(first, 0),
                          QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    // Wrapped makes the ends meet: forward from the last of 5 rows gives (5 % 5 + 5) % 5 = 0.
    const QModelIndex next = pictureModel_->index(Wrapped(first, step, count), 0);
    selection->select(next, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
    lvList_->scrollTo(next);
}

void PictureLists::AddPictureListCommand(QAction* action) {
    lvList_->addAction(action);
}

void PictureLists::PictureMenu(bool byKeyboard, const QPoint& at) {
    // A keyboard request acts on the current row, a mouse request on the row under the pointer.
    const QModelIndex index = byKeyboard ? lvList_->currentIndex() : lvList_->indexAt(at);
    if (!index.isValid()) {
        return;  // empty space shows no menu
    }
    // The row under the mouse is the one the commands take, unless it is one of the marked rows.
    if (!lvList_->selectionModel()->isRowSelected(index.row(), index.parent())) {
        lvList_->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // For the keyboard, the menu opens at the centre of the current cell, in viewport coordinates.
    const QPoint point = byKeyboard ? lvList_->visualRect(index).center() : at;
    Q_EMIT pictureMenuWanted(lvList_->viewport()->mapToGlobal(point));
}

// --- focus, the strip and the keep-a-row-selected rule ----------------------------------------

void PictureLists::MarkEntered(bool entered) {
    // The strip shows the highlight colour while the lists have focus and the button colour
    // otherwise.
    SetStripColour(p_listactive_, entered ? QPalette::Highlight : QPalette::Button);
}

bool PictureLists::Covers(const QWidget* window, QPoint point) const {
    return CoversPoint(pan_right_, window, point);
}

// Runs after a press that left a list with no selection, as a click on empty space does, and marks
// the remembered row again.
void PictureLists::KeepARowSelected(QTreeView* view) {
    if (view->selectionModel()->hasSelection()) {
        return;
    }
    int row = -1;
    if (view == lvList_) {
        // The loop stops at the first row whose key matches; a miss resets row to -1.
        for (int i = 0; i < pictureModel_->rowCount() && row < 0; ++i) {
            row = pictureModel_->RowKey(i) == selectedPictureKey_ ? i : -1;
        }
    } else {
        // The folder is found by its remembered full path, without regard to case, starting at the
        // second row and ending with the first.
        row = RowOfCaption(folderModel_->rowCount(), selectedFolderCaption_,
                           [this](int i) { return folderModel_->FullPath(i); });
    }
    // A remembered item that is no longer listed leaves the list without a selection.
    if (row < 0) {
        return;
    }
    // Only marked; the category list makes its row current as well.
    const QModelIndex index = view->model()->index(row, 0);
    view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The restored picture row has the remembered key, so lvListSelectionChanged returns early and
    // the pane is not reloaded.
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

bool PictureLists::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == lvSpy_) {
        // Each resize of the folder list refits its path column and shortened paths.
        FitFolderPaths();
    } else if (event->type() == QEvent::FocusIn && (watched == lvList_ || watched == lvSpy_)) {
        // Focus entering either list is reported the same way.
        Q_EMIT entered();
    } else if (event->type() == QEvent::ContextMenu &&
               (watched == lvList_ || watched == lvList_->viewport())) {
        // A mouse request arrives at the list's viewport, a keyboard one at the list.
        const auto* request = static_cast<QContextMenuEvent*>(event);
        PictureMenu(request->reason() == QContextMenuEvent::Keyboard,
                    lvList_->viewport()->mapFrom(static_cast<QWidget*>(watched), request->pos()));
        // Returning true consumes the request, so the list's own context-menu handling does not
        // run.
        return true;
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == lvList_->viewport() &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The double-click is reported but not consumed; it continues to the list.
        Q_EMIT pictureListDoubleClicked();
    } else if (event->type() == QEvent::MouseButtonPress) {
        for (QTreeView* list : {lvList_, lvSpy_}) {
            if (watched == list->viewport()) {
                // After the list has handled the press.
                QMetaObject::invokeMethod(
                    this, [this, list] { KeepARowSelected(list); }, Qt::QueuedConnection);
            }
        }
    }
    // Every event other than the context menu goes on to its target.
    return QObject::eventFilter(watched, event);
}

}  // namespace vorkel::gui
