/*
 * Turns a tree view's selected rows into their row numbers and sorts them ascending, so callers
 * walk the selection from top to bottom.
 */
#include "gui/catalogue/list_rows.h"

#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>

namespace vorkel::gui {

QList<int> SelectedRows(const QTreeView* view) {
    QList<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows()) {
        rows << index.row();
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace vorkel::gui
