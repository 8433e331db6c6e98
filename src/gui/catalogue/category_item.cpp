#include "gui/catalogue/category_item.h"

#include <QTreeWidget>

namespace vorkel::gui {
namespace {

int Figure(const QString& text, bool dropLast) {
    return (dropLast ? text.chopped(qMin<qsizetype>(1, text.size())) : text).toInt();
}

}  // namespace

CategoryItem::CategoryItem(const QStringList& cells) : QTreeWidgetItem(cells) {
    setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
}

bool CategoryItem::operator<(const QTreeWidgetItem& other) const {
    const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
    switch (column) {
        case 2:
            return Figure(text(2), false) < Figure(other.text(2), false);
        case 3:
            return Figure(text(3), true) < Figure(other.text(3), true);
        default:
            return QString::compare(text(column), other.text(column), Qt::CaseInsensitive) < 0;
    }
}

}  // namespace vorkel::gui
