#pragma once

#include <QTreeWidgetItem>

namespace vorkel::gui {

// A row of the category list: the name (editable in place), "Type", "Amount" and "Size". Rows
// sort by the list's sort column: names and types as text without regard to the case of a-z,
// amounts and sizes ("95K") by their numbers.
class CategoryItem : public QTreeWidgetItem {
  public:
    explicit CategoryItem(const QStringList& cells);
    bool operator<(const QTreeWidgetItem& other) const override;

    // The category name the row stands for (its caption may be in an edit).
    QString Name() const { return data(0, Qt::UserRole).toString(); }
    void SetName(const QString& name);
};

}  // namespace vorkel::gui
