/*
 * Paints the category list's Type cell as an icon over a fill chosen from selection and focus.
 * Focus is asked through the callback at every paint, so the delegate keeps no state of its own; a
 * change of the panel's flag followed by a repaint of the viewport recolours the cell.
 */
#include "gui/catalogue/category_type_delegate.h"

#include <QPainter>
#include <utility>

#include "gui/widgets/icons.h"

namespace vorkel::gui {

CategoryTypeDelegate::CategoryTypeDelegate(std::function<bool()> listHasFocus, QObject* parent)
    : QStyledItemDelegate(parent), listHasFocus_(std::move(listHasFocus)) {}

// The Active colour group is always used. Selected with the picture list focused gives Button,
// selected otherwise gives Highlight, and unselected gives Base.
QColor CategoryTypeDelegate::CellColour(const QPalette& palette, bool selected, bool listHasFocus) {
    if (!selected) {
        return palette.color(QPalette::Active, QPalette::Base);
    }
    return palette.color(QPalette::Active, listHasFocus ? QPalette::Button : QPalette::Highlight);
}

void CategoryTypeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->fillRect(option.rect, CellColour(option.palette, selected, listHasFocus_()));
    const QString type = index.data(Qt::DisplayRole).toString();
    if (type.isEmpty()) {
        return;  // a row without figures yet (a category just made) shows no icon
    }
    const QSize iconSize(18, 14);
    // Only "1" gets icon 0; any other non-empty text gets icon 1, since toInt gives 0 for "0" and
    // for text that is not a number. The icon is centred across the cell, 1 pixel below its top.
    const QPixmap icon = ListIcon("il1814", type.toInt() == 1 ? 0 : 1).pixmap(iconSize);
    const QPoint at(option.rect.left() + (option.rect.width() - iconSize.width()) / 2,
                    option.rect.top() + 1);
    painter->drawPixmap(at, icon);
}

}  // namespace vorkel::gui
