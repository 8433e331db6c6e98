#pragma once

#include <QList>
#include <QString>

class QTreeView;

namespace vorkel::gui {

// The selected rows of `view`, top to bottom.
QList<int> SelectedRows(const QTreeView* view);

// The next index from `i` by `step` among `count`, wrapping at both ends.
inline int Wrapped(int i, int step, int count) {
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

}  // namespace vorkel::gui
