/*
 * A row of the category tree widget: right-aligned Amount and Size cells, and an editable name
 * kept in the UserRole data and the tooltip as well as the caption.
 */
#include "gui/catalogue/category_item.h"

#include <QTreeWidget>

#include "gui/catalogue/list_sorting.h"

namespace vorkel::gui {

CategoryItem::CategoryItem(const QStringList& cells) : QTreeWidgetItem(cells) {
    setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    setFlags(flags() | Qt::ItemIsEditable);
    setData(0, Qt::UserRole, text(0));
    setToolTip(0, text(0));
}

void CategoryItem::SetName(const QString& name) {
    setData(0, Qt::UserRole, name);
    setText(0, name);
    setToolTip(0, name);
}

// Without a tree the first column decides; columns 2 and 3 compare through CellFigure, and the
// others through CompareText.
bool CategoryItem::operator<(const QTreeWidgetItem& other) const {
    const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
    switch (column) {
        case 2:
        case 3:
            return CellFigure(text(column)) < CellFigure(other.text(column));
        default:
            return CompareText(text(column), other.text(column)) < 0;
    }
}

}  // namespace vorkel::gui
