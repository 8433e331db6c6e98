// Stepping through the pictures and categories with wrap, and the keep-a-row-selected rule.
#include <QItemSelectionModel>
#include <QTreeView>
#include <QTreeWidget>

#include "gui/catalogue/catalogue_panel.h"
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
    const int count = lvCategory->topLevelItemCount();
    if (count == 0) {
        return;
    }
    const QList<QTreeWidgetItem*> selected = lvCategory->selectedItems();
    const int from = selected.isEmpty() ? (step > 0 ? -1 : count)
                                        : lvCategory->indexOfTopLevelItem(selected.constFirst());
    lvCategory->setCurrentItem(lvCategory->topLevelItem(Wrapped(from, step, count)));
}

void CataloguePanel::KeepARowSelected(QWidget* list) {
    if (list == lvCategory) {
        const int count = lvCategory->topLevelItemCount();
        if (!lvCategory->selectedItems().isEmpty() || count == 0) {
            return;
        }
        const int row = RowOfCaption(count, currentCategory_, [this](int i) {
            return lvCategory->topLevelItem(i)->data(0, Qt::UserRole).toString();
        });
        if (row >= 0) {
            lvCategory->setCurrentItem(lvCategory->topLevelItem(row));
        }
    } else if (list == lvList) {
        const int count = pictureModel->rowCount();
        if (lvList->selectionModel()->hasSelection() || count == 0) {
            return;
        }
        const int row = RowOfCaption(count, selectedPictureCaption_,
                                     [this](int i) { return pictureModel->Caption(i); });
        if (row >= 0) {
            const QModelIndex index = pictureModel->index(row, 0);
            lvList->selectionModel()->select(
                index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            lvList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
    } else if (list == lvSpy) {
        const int count = lvSpy->topLevelItemCount();
        if (!lvSpy->selectedItems().isEmpty() || count == 0) {
            return;
        }
        const int row = RowOfCaption(count, selectedFolderCaption_, [this](int i) {
            return lvSpy->topLevelItem(i)->data(0, Qt::UserRole).toString();
        });
        if (row >= 0) {
            lvSpy->topLevelItem(row)->setSelected(true);
        }
    }
}

}  // namespace vorkel::gui
