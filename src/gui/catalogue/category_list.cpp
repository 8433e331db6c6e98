// The category list: its rows, the current category, renaming in place, sorting, stepping, the
// "Type" cell and the keep-a-row-selected rule.
#include "gui/catalogue/category_list.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTreeView>

#include "core/app/app_settings.h"
#include "core/app/session.h"
#include "gui/catalogue/category_list_model.h"
#include "gui/catalogue/category_type_delegate.h"
#include "gui/catalogue/list_rows.h"
#include "gui/widgets/control_makers.h"
#include "gui/widgets/failure_box.h"
#include "gui/widgets/refresh_gate.h"
#include "gui/widgets/widget_area.h"

namespace vorkel::gui {
namespace {
constexpr int kColumns = 4;
}  // namespace

CategoryList::CategoryList(app::Session& session, RefreshGate& gate, QWidget* parent,
                           QWidget* window)
    : QObject(window), session_(session), gate_(gate), window_(window) {
    categoryModel_ = new CategoryListModel(this);
    lvCategory_ =
        ReportView(parent, "lvCategory", tr("Categories"), categoryModel_, {80, 50, 60, 50});
    lvCategory_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvCategory_->setItemDelegateForColumn(
        1, new CategoryTypeDelegate([this] { return listHasFocus_; }, lvCategory_));
    lvCategory_->setMouseTracking(true);  // the Type cell under the pointer
    // Renaming in place: a second click on the selected name, or F2, as in file managers.
    lvCategory_->setEditTriggers(QAbstractItemView::SelectedClicked |
                                 QAbstractItemView::EditKeyPressed);
    // A long name is shortened on screen only; the row keeps the whole name.
    lvCategory_->setTextElideMode(Qt::ElideRight);
    lvCategory_->header()->setSortIndicatorShown(true);
    lvCategory_->header()->setSortIndicator(0, Qt::AscendingOrder);

    connect(lvCategory_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CategoryList::lvCategorySelectionChanged);
    connect(categoryModel_, &CategoryListModel::nameEdited, this, &CategoryList::lvCategoryEdited);
    connect(lvCategory_->header(), &QHeaderView::sectionClicked, this,
            &CategoryList::lvCategoryColumnClick);
    lvCategory_->viewport()->installEventFilter(this);
    lvCategory_->installEventFilter(this);
}

CategoryList::~CategoryList() = default;

// --- settings ---------------------------------------------------------------------------------

void CategoryList::PutDesignedWidths(app::ControlValues& values) const {
    for (int i = 0; i < kColumns; ++i) {
        values.catWidths[static_cast<std::size_t>(i)] = lvCategory_->columnWidth(i);
    }
}

void CategoryList::ApplyColumnWidths(const app::ControlValues& values) {
    for (int i = 0; i < kColumns; ++i) {
        lvCategory_->setColumnWidth(i, values.catWidths[static_cast<std::size_t>(i)]);
    }
}

void CategoryList::StoreColumnWidths(app::Session& session) const {
    for (int i = 0; i < lvCategory_->header()->count(); ++i) {
        session.SetCategoryColumnWidth(i, lvCategory_->columnWidth(i));
    }
}

// --- the rows and their order -----------------------------------------------------------------

void CategoryList::FillCategoryList() {
    std::vector<CategoryListModel::Row> rows;
    for (const app::CategorySummary& category : session_.Categories()) {
        // The whole name is the row's key; the view shortens a long one on screen only.
        rows.push_back(CategoryListModel::FromSummary(category));
    }
    {
        const QSignalBlocker quiet(lvCategory_->selectionModel());
        categoryModel_->SetRows(std::move(rows));
        SortCategories();
    }
    if (categoryModel_->rowCount() > 0) {
        lvCategory_->selectionModel()->setCurrentIndex(
            categoryModel_->index(0, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void CategoryList::SortCategories() {
    const Qt::SortOrder order = categorySort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    categoryModel_->sort(categorySort_.column, order);
    lvCategory_->header()->setSortIndicator(categorySort_.column, order);
}

void CategoryList::lvCategoryColumnClick(int column) {
    categorySort_.Click(column);
    SortCategories();
}

int CategoryList::FindCategoryRow(const QString& name) const {
    // Letter case is ignored, as the catalogue ignores it in section names.
    return categoryModel_->RowOf(name);
}

bool CategoryList::IsMonitoring(const QString& name) const {
    const int row = FindCategoryRow(name);
    return row >= 0 && categoryModel_->Type(row).toInt() == 1;
}

void CategoryList::UpdateCategoryItem(int row, int type, qint64 count, qint64 sizeKB) {
    if (row < 0) {
        return;
    }
    categoryModel_->SetFigures(row, QString::number(type), QString::number(count),
                               QString::number(sizeKB) + QLatin1Char('K'));
}

void CategoryList::AddCategoryRow(const QString& name) {
    {
        const QSignalBlocker quiet(lvCategory_->selectionModel());
        categoryModel_->AddRow(name);
    }
    SortCategories();
}

void CategoryList::RemoveCategoryRow(const QString& name) {
    categoryModel_->RemoveRow(FindCategoryRow(name));
}

QStringList CategoryList::CategoryRows() const {
    return categoryModel_->Names();
}

// --- renaming in place ------------------------------------------------------------------------

void CategoryList::lvCategoryEdited(const QString& oldName, const QString& wanted) {
    const int row = FindCategoryRow(oldName);
    if (row < 0 || wanted == oldName) {
        return;  // unchanged text: nothing happens
    }
    const app::AppliedRename renamed = session_.RenameCategory(oldName, wanted);
    if (!renamed.outcome) {
        // The row keeps the old name.
        QMessageBox::warning(window_, QStringLiteral("Vorkel"), renamed.outcome.error);
        return;
    }
    categoryModel_->SetName(row, renamed.newName);
    if (oldName == currentCategory_) {
        currentCategory_ = renamed.newName;
    }
    // The session saved it at once; a save that failed is said.
    ShowFailure(window_, renamed.saved);
    SortCategories();
    ScrollToCategory(renamed.newName);
}

void CategoryList::EditCategoryName(const QString& name) {
    const int row = FindCategoryRow(name);
    if (row >= 0) {
        lvCategory_->edit(categoryModel_->index(row, 0));
    }
}

// --- selecting --------------------------------------------------------------------------------

void CategoryList::lvCategorySelectionChanged() {
    const QModelIndex current = lvCategory_->currentIndex();
    if (current.isValid() && lvCategory_->selectionModel()->isRowSelected(current.row())) {
        lvCategorySelectItem(current.row(), true);
        return;
    }
    const QList<int> selected = SelectedRows(lvCategory_);
    if (!selected.isEmpty()) {
        lvCategorySelectItem(selected.constFirst(), true);
    }
}

void CategoryList::lvCategorySelectItem(int row, bool selected) {
    if (!gate_.IsOpen() || !selected || row < 0 || row >= categoryModel_->rowCount() ||
        categoryModel_->Name(row) == currentCategory_) {
        return;
    }
    currentCategory_ = categoryModel_->Name(row);
    Q_EMIT categorySelected(currentCategory_);
}

void CategoryList::SelectCategory(const QString& name) {
    const int row = FindCategoryRow(name);
    if (row >= 0) {
        lvCategory_->selectionModel()->setCurrentIndex(
            categoryModel_->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void CategoryList::ScrollToCategory(const QString& name) {
    const int row = FindCategoryRow(name);
    if (row >= 0) {
        lvCategory_->scrollTo(categoryModel_->index(row, 0));
    }
}

void CategoryList::ReselectCategory() {
    const int row = FindCategoryRow(currentCategory_);
    if (row < 0) {
        return;
    }
    const QModelIndex index = categoryModel_->index(row, 0);
    QItemSelectionModel* selection = lvCategory_->selectionModel();
    selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    currentCategory_.clear();
    Q_EMIT reselecting();
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool CategoryList::HasSelection() const {
    return lvCategory_->selectionModel()->hasSelection();
}

void CategoryList::ClearSelection() {
    lvCategory_->clearSelection();
}

void CategoryList::TakeFocus() {
    lvCategory_->setFocus();
}

bool CategoryList::Covers(const QWidget* window, QPoint point) const {
    return CoversPoint(lvCategory_, window, point);
}

QShortcut* CategoryList::AddShortcut(const QKeySequence& key) {
    auto* shortcut = new QShortcut(key, lvCategory_);
    shortcut->setContext(Qt::WidgetShortcut);
    return shortcut;
}

// --- stepping and the keep-a-row-selected rule ------------------------------------------------

void CategoryList::tbCatDownClick() {
    StepCategory(1);
}

void CategoryList::tbCatUpClick() {
    StepCategory(-1);
}

void CategoryList::StepCategory(int step) {
    const int count = categoryModel_->rowCount();
    if (count == 0) {
        return;
    }
    const QModelIndexList selected = lvCategory_->selectionModel()->selectedRows();
    const int from = selected.isEmpty() ? (step > 0 ? -1 : count) : selected.constFirst().row();
    const QModelIndex next = categoryModel_->index(Wrapped(from, step, count), 0);
    lvCategory_->selectionModel()->setCurrentIndex(
        next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvCategory_->scrollTo(next);
}

void CategoryList::KeepARowSelected() {
    if (lvCategory_->selectionModel()->hasSelection()) {
        return;
    }
    const int row = RowOfCaption(categoryModel_->rowCount(), currentCategory_,
                                 [this](int i) { return categoryModel_->Name(i); });
    if (row < 0) {
        return;
    }
    // The category list makes the row current as well (the other lists only mark it).
    const QModelIndex index = categoryModel_->index(row, 0);
    lvCategory_->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvCategory_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

// --- the Type cell, the context menu and the focus flag ---------------------------------------

void CategoryList::lvCategoryMouseMove(const QPoint& at) {
    typeCellCategory_.clear();
    const QModelIndex index = lvCategory_->indexAt(at);
    if (!index.isValid()) {
        return;
    }
    // The Type cell runs from the name column's right edge to that edge plus its own width.
    const QHeaderView* header = lvCategory_->header();
    const int nameRight = header->sectionViewportPosition(0) + header->sectionSize(0);
    if (at.x() >= nameRight && at.x() <= nameRight + header->sectionSize(1)) {
        typeCellCategory_ = index.siblingAtColumn(0).data(Qt::UserRole).toString();
    }
}

void CategoryList::lvCategoryMouseDown(Qt::MouseButton button, const QPoint& at) {
    // Tracked at the press as well, so a press without a move before it (a touch) counts too.
    lvCategoryMouseMove(at);
    if (button == Qt::LeftButton && !typeCellCategory_.isEmpty()) {
        const QString category = typeCellCategory_;
        // After the list has handled the press (and its selection), as a command of its own.
        QMetaObject::invokeMethod(
            this, [this, category] { Q_EMIT typeSwitchWanted(category); }, Qt::QueuedConnection);
    }
}

void CategoryList::lvCategoryContextMenu(bool byKeyboard, const QPoint& at) {
    const QModelIndex index = byKeyboard ? lvCategory_->currentIndex() : lvCategory_->indexAt(at);
    if (!index.isValid()) {
        return;  // empty space shows no menu
    }
    const QPoint point =
        byKeyboard ? lvCategory_->visualRect(index.siblingAtColumn(1)).center() : at;
    Q_EMIT typeMenuWanted(index.siblingAtColumn(0).data(Qt::UserRole).toString(),
                          lvCategory_->viewport()->mapToGlobal(point));
}

void CategoryList::SetFocusFlag(bool listHasFocus) {
    if (listHasFocus_ != listHasFocus) {
        listHasFocus_ = listHasFocus;
        lvCategory_->viewport()->update();  // the selected row's Type cell changes colour
    }
}

bool CategoryList::eventFilter(QObject* watched, QEvent* event) {
    QWidget* viewport = lvCategory_->viewport();
    if (event->type() == QEvent::FocusIn && watched == lvCategory_) {
        Q_EMIT entered();
    } else if (event->type() == QEvent::ContextMenu) {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        // A keyboard request arrives at the list, a mouse one at its viewport.
        const QPoint at =
            watched == lvCategory_ ? viewport->mapFrom(lvCategory_, menu->pos()) : menu->pos();
        lvCategoryContextMenu(menu->reason() == QContextMenuEvent::Keyboard, at);
        return true;
    } else if (event->type() == QEvent::KeyPress && watched == lvCategory_ &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 &&
               static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // F2 renames the selected category whichever cell is current, as in file managers (the
        // view's own F2 edits only the current cell, and only the name is editable).
        const QModelIndexList rows = lvCategory_->selectionModel()->selectedRows();
        if (!rows.isEmpty()) {
            lvCategory_->setCurrentIndex(rows.constFirst());
            lvCategory_->edit(rows.constFirst());
        }
        return true;
    } else if (event->type() == QEvent::MouseMove && watched == viewport) {
        lvCategoryMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonPress && watched == viewport) {
        const auto* press = static_cast<QMouseEvent*>(event);
        lvCategoryMouseDown(press->button(), press->position().toPoint());
        // After the list has handled the press.
        QMetaObject::invokeMethod(
            this, [this] { KeepARowSelected(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vorkel::gui
