#pragma once

#include <QTreeWidgetItem>

namespace vorkel::gui {

// A row of the category list. Rows sort by the list's sort column: names and types as text
// without regard to the case of a-z, amounts and sizes ("95K") by their numbers.
class CategoryItem : public QTreeWidgetItem {
  public:
    explicit CategoryItem(const QStringList& cells);
    bool operator<(const QTreeWidgetItem& other) const override;
};

}  // namespace vorkel::gui
