#include "gui/catalogue/category_type_delegate.h"

#include <QApplication>
#include <QPainter>

#include "gui/widgets/icons.h"

namespace vorkel::gui {

void CategoryTypeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString type = cell.text;
    cell.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (type.isEmpty()) {
        return;
    }
    const QSize iconSize(18, 14);
    const QPixmap icon = ListIcon("il1814", type.toInt() == 1 ? 0 : 1).pixmap(iconSize);
    const QPoint at(option.rect.left() + (option.rect.width() - iconSize.width()) / 2,
                    option.rect.top() + 1);
    painter->drawPixmap(at, icon);
}

}  // namespace vorkel::gui
