#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "core/app/app_settings.h"
#include "gui/catalogue/list_sorting.h"

class QKeySequence;
class QShortcut;
class QTreeView;
class QWidget;

namespace vorkel::app {
class Session;
}  // namespace vorkel::app

namespace vorkel::gui {

class CategoryListModel;
class RefreshGate;

// The category list `lvCategory`: its rows from the catalogue's category sections, the current
// category (the row selected last), renaming in place, sorting by a header click, stepping with
// wrap, the "Type" cell under the pointer and its press, and the keep-a-row-selected rule. Showing
// a category's contents is not its own: it says which category was selected (categorySelected).
class CategoryList : public QObject {
    Q_OBJECT

  public:
    // Builds `lvCategory` as a child of `parent`; `window` owns the message boxes.
    CategoryList(app::Session& session, RefreshGate& gate, QWidget* parent, QWidget* window);
    ~CategoryList() override;

    // --- state --------------------------------------------------------------------------------
    const QString& CurrentCategory() const { return currentCategory_; }
    // The category whose "Type" cell is under the mouse pointer; empty when none is.
    const QString& TypeCellCategory() const { return typeCellCategory_; }
    // The picture list was entered after the category list: the selected row's Type cell then
    // takes the button-face colour instead of the highlight.
    bool ListHasFocus() const { return listHasFocus_; }
    void SetFocusFlag(bool listHasFocus);
    // Whether the row of `name` says Monitoring (type 1).
    bool IsMonitoring(const QString& name) const;

    // --- settings -----------------------------------------------------------------------------
    void PutDesignedWidths(app::ControlValues& values) const;
    void ApplyColumnWidths(const app::ControlValues& values);
    void StoreColumnWidths(app::Session& session) const;

    // --- handlers -----------------------------------------------------------------------------
    // The rows from the catalogue's category sections; the first row becomes current.
    void FillCategoryList();
    void lvCategorySelectionChanged();
    void lvCategorySelectItem(int row, bool selected);
    // Renaming in place: the unique-name rule; a refused name puts the old one back and says why.
    void lvCategoryEdited(const QString& oldName, const QString& wanted);
    // Header clicks: the column's rule, the direction kept for a new column, reversed for the
    // same one.
    void lvCategoryColumnClick(int column);
    // Stepping with wrap through the categories.
    void tbCatDownClick();
    void tbCatUpClick();
    // Tracks the category whose "Type" cell lies under `at` (viewport coordinates): from the
    // right edge of the name column to that edge plus the Type column's width, both included.
    void lvCategoryMouseMove(const QPoint& at);
    // A mouse press: a left press on a Type cell asks for the type switch.
    void lvCategoryMouseDown(Qt::MouseButton button, const QPoint& at);
    // The context menu asked for: by the mouse on the row under `at` (viewport coordinates; none
    // on empty space), by the keyboard on the current row.
    void lvCategoryContextMenu(bool byKeyboard, const QPoint& at);

    // --- operations ---------------------------------------------------------------------------
    // The row of a category name (letter case ignored), or -1.
    int FindCategoryRow(const QString& name) const;
    // Type, Amount and Size of the row `row` (none for -1).
    void UpdateCategoryItem(int row, int type, qint64 count, qint64 sizeKB);
    // A row for a category just made (its figures come when it is shown).
    void AddCategoryRow(const QString& name);
    // Removes the row of a category.
    void RemoveCategoryRow(const QString& name);
    // Selects the row of `name`, which shows the category when the gate is open.
    void SelectCategory(const QString& name);
    void ScrollToCategory(const QString& name);
    // The forced re-selection: the current category is selected anew (after an edit changed it).
    void ReselectCategory();
    // The category names in the list's present order, top to bottom.
    QStringList CategoryRows() const;
    // Opens the in-place editor on the name of the category `name`.
    void EditCategoryName(const QString& name);
    // No category is current (the row selection stays as it is).
    void ForgetCurrentCategory() { currentCategory_.clear(); }
    bool HasSelection() const;
    void ClearSelection();
    // The keyboard into the list.
    void TakeFocus();
    // Whether `point` (in `window` coordinates) lies on the list: a drop onto the categories.
    bool Covers(const QWidget* window, QPoint point) const;
    // A key of the list's own (while it has the focus).
    QShortcut* AddShortcut(const QKeySequence& key);

  Q_SIGNALS:
    // The row of `name` was selected while the gate is open: it is the current category now,
    // and its contents are to be shown.
    void categorySelected(const QString& name);
    // ReselectCategory is about to select the current category anew.
    void reselecting();
    // Focus entered the list.
    void entered();
    // A left press on the "Type" cell of `category`: its type is to be switched.
    void typeSwitchWanted(const QString& category);
    // A right press on the row of `category` (or the menu key on the current row): the type
    // menu is to pop up at `globalPos`.
    void typeMenuWanted(const QString& category, const QPoint& globalPos);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void StepCategory(int step);
    void SortCategories();
    void KeepARowSelected();

    app::Session& session_;
    RefreshGate& gate_;
    QWidget* window_;
    CategoryListModel* categoryModel_ = nullptr;
    QTreeView* lvCategory_ = nullptr;
    QString currentCategory_;
    QString typeCellCategory_;
    bool listHasFocus_ = false;
    SortState categorySort_;
};

}  // namespace vorkel::gui
