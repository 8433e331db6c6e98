// Selecting a category: it becomes the current category and its contents are shown. Rows by
// name, and the small operations the commands use.
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeView>
#include <algorithm>

#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_list_model.h"
#include "gui/catalogue/folder_list_model.h"
#include "gui/catalogue/picture_list_model.h"
#include "gui/widgets/refresh_gate.h"

namespace vorkel::gui {
namespace {

// The selected rows of `view`, top to bottom.
QList<int> SelectedRows(const QTreeView* view) {
    // `selectedRows()` gives one index per fully selected row, in no set order, so the rows are
    // sorted to give callers a top-to-bottom order.
    QList<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows()) {
        rows << index.row();
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

int CataloguePanel::FindCategoryRow(const QString& name) const {
    // Letter case is ignored, as the catalogue ignores it in section names.
    return categoryModel->RowOf(name);
}

// A row of -1 (a category not found) is skipped. The figures come from the panel's current state:
// type 1, 12 shown and 95 KB give "1", "12" and "95K".
void CataloguePanel::UpdateCategoryItem(int row) {
    if (row < 0) {
        return;
    }
    categoryModel->SetFigures(row, QString::number(currentType_), QString::number(shownCount_),
                              QString::number(shownSizeKB_) + QLatin1Char('K'));
}

// The current row wins when it is selected; otherwise the topmost selected row is used. With
// nothing selected, the shown category stays.
void CataloguePanel::lvCategorySelectionChanged() {
    const QModelIndex current = lvCategory->currentIndex();
    if (current.isValid() && lvCategory->selectionModel()->isRowSelected(current.row())) {
        lvCategorySelectItem(current.row(), true);
        return;
    }
    const QList<int> selected = SelectedRows(lvCategory);
    if (!selected.isEmpty()) {
        lvCategorySelectItem(selected.constFirst(), true);
    }
}

// Nothing happens while the gate is closed, on a deselection, for a row out of range, or when the
// row's name exactly equals the current category. That last check is why ReselectCategory clears
// `currentCategory_` before selecting again.
void CataloguePanel::lvCategorySelectItem(int row, bool selected) {
    if (!gate_.IsOpen() || !selected || row < 0 || row >= categoryModel->rowCount() ||
        categoryModel->Name(row) == currentCategory_) {
        return;
    }
    currentCategory_ = categoryModel->Name(row);
    // The old category's picture key is dropped, so KeepARowSelected cannot pick a row of the new
    // list by a key from the old one.
    selectedPictureKey_.clear();
    ClearPane();  // the small preview pane goes blank
    ShowCategory();
    // Showing may have rescanned, but never reorders the category rows.
    UpdateCategoryItem(categoryModel->RowOf(currentCategory_));
    Q_EMIT categoryShown(currentCategory_, currentType_);
    SetMonitorTabs(currentType_);
}

QStringList CataloguePanel::SelectedPictureIds() const {
    QStringList ids;
    for (int row : SelectedRows(lvList)) {
        ids << pictureModel->PictureId(row);
    }
    return ids;
}

QStringList CataloguePanel::SelectedFolderIds() const {
    QStringList ids;
    for (int row : SelectedRows(lvSpy)) {
        ids << folderModel->FolderId(row);
    }
    return ids;
}

QStringList CataloguePanel::SelectedFolderPaths() const {
    QStringList paths;
    for (int row : SelectedRows(lvSpy)) {
        paths << folderModel->FullPath(row);
    }
    return paths;
}

// Selection model signals are blocked only while the row goes in, so the shift of rows reaches no
// selection handler. The sort runs after the blocker ends, so its signals are not blocked.
void CataloguePanel::AddCategoryRow(const QString& name) {
    {
        const QSignalBlocker quiet(lvCategory->selectionModel());
        categoryModel->AddRow(name);
    }
    SortCategories();
}

void CataloguePanel::RemoveCategoryRow(const QString& name) {
    categoryModel->RemoveRow(FindCategoryRow(name));
}

// An unknown name leaves the selection unchanged; otherwise the row replaces any other selection
// and becomes current.
void CataloguePanel::SelectCategory(const QString& name) {
    const int row = FindCategoryRow(name);
    if (row >= 0) {
        lvCategory->selectionModel()->setCurrentIndex(
            categoryModel->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void CataloguePanel::ScrollToCategory(const QString& name) {
    const int row = FindCategoryRow(name);
    if (row >= 0) {
        lvCategory->scrollTo(categoryModel->index(row, 0));
    }
}

// The row is deselected and the current name cleared first, so the following ClearAndSelect is a
// real change and lvCategorySelectItem does not skip it as the category already shown.
void CataloguePanel::ReselectCategory() {
    const int row = FindCategoryRow(currentCategory_);
    if (row < 0) {
        return;
    }
    const QModelIndex index = categoryModel->index(row, 0);
    QItemSelectionModel* selection = lvCategory->selectionModel();
    selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    currentCategory_.clear();
    selectedPictureKey_.clear();
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QStringList CataloguePanel::CategoryRows() const {
    return categoryModel->Names();
}

// Blank ids (after trimming) are skipped, and each id is kept once, in top-to-bottom order of
// first appearance: rows with "7", "7", "" and "9" give "7" and "9".
QStringList CataloguePanel::SelectedPictureFolderIds() const {
    QStringList ids;
    for (int row : SelectedRows(lvList)) {
        const QString id = pictureModel->FolderId(row).trimmed();
        if (!id.isEmpty() && !ids.contains(id)) {
            ids << id;
        }
    }
    return ids;
}

// Ids must match exactly. The new set replaces any earlier selection, so an empty list clears the
// folder selection.
void CataloguePanel::SelectFolderRows(const QStringList& folderIds) {
    QItemSelection rows;
    for (int row = 0; row < folderModel->rowCount(); ++row) {
        if (folderIds.contains(folderModel->FolderId(row))) {
            rows.select(folderModel->index(row, 0), folderModel->index(row, 0));
        }
    }
    lvSpy->selectionModel()->select(
        rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The editor opens on the name column, the only editable one; its result comes back through
// setData and `nameEdited`.
void CataloguePanel::EditCategoryName(const QString& name) {
    const int row = FindCategoryRow(name);
    if (row >= 0) {
        lvCategory->edit(categoryModel->index(row, 0));
    }
}

// The category list itself is left as it is; only the current state and the picture and folder
// lists are emptied.
void CataloguePanel::ShowNoCategory() {
    currentCategory_.clear();
    selectedPictureKey_.clear();
    currentPicturePath_.clear();
    pictureModel->Clear();
    folderModel->Clear();
    ClearPane();
}

}  // namespace vorkel::gui
