// Stepping through the pictures and categories with wrap, and the keep-a-row-selected rule.
#include <QItemSelectionModel>
#include <QTreeView>

#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_list_model.h"
#include "gui/catalogue/folder_list_model.h"
#include "gui/catalogue/picture_list_model.h"

namespace vorkel::gui {
namespace {

// The next index from `i` by `step` among `count`, wrapping at both ends.
int Wrapped(int i, int step, int count) {
    return ((i + step) % count + count) % count;
}

// The row whose text equals `caption` without regard to case, searched from the second row to
// the end and then the first; -1 when there is none.
template <typename TextOf>
int RowOfCaption(int count, const QString& caption, TextOf textOf) {
    for (int k = 1; k <= count; ++k) {
        const int row = k % count;
        if (textOf(row).compare(caption, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

}  // namespace

void CataloguePanel::tbPicForwardClick() {
    StepPicture(1);
}

void CataloguePanel::tbPicBackClick() {
    StepPicture(-1);
}

void CataloguePanel::tbCatDownClick() {
    StepCategory(1);
}

void CataloguePanel::tbCatUpClick() {
    StepCategory(-1);
}

void CataloguePanel::StepPicture(int step) {
    const int count = pictureModel->rowCount();
    if (count == 0) {
        return;
    }
    QItemSelectionModel* selection = lvList->selectionModel();
    const QModelIndexList selected = selection->selectedRows();
    // With nothing selected, forward starts at the first row and back at the last.
    int first = step > 0 ? -1 : count;
    if (!selected.isEmpty()) {
        first = count;
        for (const QModelIndex& index : selected) {
            first = qMin(first, index.row());
        }
        selection->select(pictureModel->index(first, 0),
                          QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    const QModelIndex next = pictureModel->index(Wrapped(first, step, count), 0);
    selection->select(next, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
    lvList->scrollTo(next);
}

void CataloguePanel::StepCategory(int step) {
    const int count = categoryModel->rowCount();
    if (count == 0) {
        return;
    }
    const QModelIndexList selected = lvCategory->selectionModel()->selectedRows();
    const int from = selected.isEmpty() ? (step > 0 ? -1 : count) : selected.constFirst().row();
    const QModelIndex next = categoryModel->index(Wrapped(from, step, count), 0);
    lvCategory->selectionModel()->setCurrentIndex(
        next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvCategory->scrollTo(next);
}

void CataloguePanel::KeepARowSelected(QWidget* list) {
    auto* view = qobject_cast<QTreeView*>(list);
    if (view == nullptr || view->selectionModel()->hasSelection()) {
        return;
    }
    int row = -1;
    if (view == lvCategory) {
        row = RowOfCaption(categoryModel->rowCount(), currentCategory_,
                           [this](int i) { return categoryModel->Name(i); });
    } else if (view == lvList) {
        for (int i = 0; i < pictureModel->rowCount() && row < 0; ++i) {
            row = pictureModel->RowKey(i) == selectedPictureKey_ ? i : -1;
        }
    } else if (view == lvSpy) {
        row = RowOfCaption(folderModel->rowCount(), selectedFolderCaption_,
                           [this](int i) { return folderModel->FullPath(i); });
    }
    if (row < 0) {
        return;
    }
    const QModelIndex index = view->model()->index(row, 0);
    // The category list makes the row current as well; the others only mark it.
    const auto flags = view == lvCategory
                           ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                           : QItemSelectionModel::Select | QItemSelectionModel::Rows;
    view->selectionModel()->select(index, flags);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

}  // namespace vorkel::gui
