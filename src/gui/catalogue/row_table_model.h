#pragma once

#include <QAbstractTableModel>
#include <cstddef>
#include <utility>
#include <vector>

namespace vorkel::gui {

// A table model over a vector of rows that sorts by reordering the vector; the selection and
// the current row follow their rows.
class RowTableModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

  protected:
    // Puts `rows` into the order of `permutation` (new position -> old row).
    template <typename Row>
    void Reorder(std::vector<Row>& rows, const std::vector<std::size_t>& permutation) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        std::vector<int> newRowOf(rows.size());
        std::vector<Row> sorted;
        sorted.reserve(rows.size());
        for (std::size_t i = 0; i < permutation.size(); ++i) {
            newRowOf[permutation[i]] = static_cast<int>(i);
            sorted.push_back(std::move(rows[permutation[i]]));
        }
        rows = std::move(sorted);
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& old : before) {
            after << index(newRowOf[static_cast<std::size_t>(old.row())], old.column());
        }
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
};

}  // namespace vorkel::gui
