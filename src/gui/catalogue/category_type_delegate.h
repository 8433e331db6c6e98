#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace vorkel::gui {

// Draws the "Type" cell of the category list as its icon (an eye for Monitoring, a list for
// Listed) instead of the "0"/"1" it holds, on the cell's own colour: for a selected row the
// button-face colour while the picture list has the focus, the highlight colour otherwise; the
// list's background for other rows.
class CategoryTypeDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    CategoryTypeDelegate(std::function<bool()> listHasFocus, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The fill of a Type cell: `selected` row, picture list focused or not.
    static QColor CellColour(const QPalette& palette, bool selected, bool listHasFocus);

  private:
    std::function<bool()> listHasFocus_;
};

}  // namespace vorkel::gui
