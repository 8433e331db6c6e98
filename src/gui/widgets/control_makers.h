#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QAction;
class QFrame;
class QHBoxLayout;
class QMenu;
class QToolButton;
class QTreeView;
class QWidget;

namespace vorkel::gui {

// A row of flat tool buttons and separators of the window's toolbars, left to right.
class ToolRow {
  public:
    explicit ToolRow(QWidget* bar);

    // A button with `hint` as its tool tip and accessible name and picture `image` of ilIcons;
    // with a menu it is a drop-down button.
    QToolButton* Button(const char* name, const QString& hint, int image, QMenu* menu = nullptr);
    QFrame* Separator(const char* name);
    void Add(QWidget* widget);
    void End();

  private:
    QWidget* bar_;
    QHBoxLayout* row_;
};

// A menu item with its object name, caption (also its hint), picture of ilIcons (none below 0)
// and tag (in data()).
QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, int image, int tag);
QAction* MenuSeparator(QMenu* menu, const char* name);

// A report-style view over `model` (which it does not own): no tree decoration, uniform rows (a
// list of 100,000 rows costs what its visible rows cost), whole rows selected, not editable.
QTreeView* ReportView(QWidget* parent, const char* name, const QString& accessibleName,
                      QAbstractItemModel* model, const QList<int>& widths);

}  // namespace vorkel::gui
