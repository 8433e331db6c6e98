#pragma once

#include <QString>
#include <QStringView>

namespace vorkel::gui {

// Text comparison of the list columns: the letters a-z without regard to case, every other
// character by its code. Negative, zero or positive.
int CompareText(QStringView a, QStringView b);

// The figure of a cell such as "95K" or "120": its leading decimal number, 0 when there is none.
qint64 CellFigure(QStringView text);

// The direction rule of the list headers: a click on the column already sorted by reverses the
// direction; a click on another column keeps the present direction.
struct SortState {
    int column = 0;
    bool ascending = true;

    void Click(int clicked) {
        if (clicked == column) {
            ascending = !ascending;
        }
        column = clicked;
    }
};

}  // namespace vorkel::gui
