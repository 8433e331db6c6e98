#pragma once

#include <QStyledItemDelegate>

namespace vorkel::gui {

// Draws the "Type" cell of the category list as its icon (an eye for Monitoring, a list for
// Listed) instead of the "0"/"1" it holds.
class CategoryTypeDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace vorkel::gui
