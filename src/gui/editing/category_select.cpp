// Selecting a category: it becomes the current category and its contents are shown.
#include <QAction>
#include <QLabel>
#include <QTreeWidget>

#include "gui/shell/main_window.h"

namespace vorkel::gui {

// Linear search over the top-level rows by the text of column 0. It returns the first row that
// matches, or nullptr when none does.
QTreeWidgetItem* TForm_main::FindCategoryItem(const QString& name) const {
    for (int i = 0; i < lvCategory->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvCategory->topLevelItem(i);
        if (item->text(0) == name) {
            return item;
        }
    }
    return nullptr;
}

// Reads the form's state for the shown category, so it must run after ShowCategory; for example, a
// shownSizeKB of 2048 shows as "2048K".
void TForm_main::UpdateCategoryItem(QTreeWidgetItem* item) {
    item->setText(1, QString::number(currentType));
    item->setText(2, QString::number(shownCount));
    item->setText(3, QString::number(shownSizeKB) + QLatin1Char('K'));
}

// Prefers the current item when it is selected, and otherwise takes the first selected one. An
// empty selection changes nothing.
void TForm_main::lvCategorySelectionChanged() {
    QTreeWidgetItem* current = lvCategory->currentItem();
    if (current != nullptr && current->isSelected()) {
        lvCategorySelectItem(current, true);
        return;
    }
    const QList<QTreeWidgetItem*> selected = lvCategory->selectedItems();
    if (!selected.isEmpty()) {
        lvCategorySelectItem(selected.constFirst(), true);
    }
}

void TForm_main::lvCategorySelectItem(QTreeWidgetItem* item, bool selected) {
    // A closed gate, a deselection, a null item or the category already current leaves everything
    // as it is.
    if (!refreshGate || !selected || item == nullptr || item->text(0) == currentCategory) {
        return;
    }
    currentCategory = item->text(0);
    selectedPictureCaption.clear();
    Image321->clear();  // the small preview pane goes blank
    ShowCategory();
    UpdateCategoryItem(item);

    // Type 1 lets single cells of the list be selected and disables adding pictures. Any other
    // type selects whole rows.
    const bool monitoring = currentType == 1;
    lvList->setSelectionBehavior(monitoring ? QAbstractItemView::SelectItems
                                            : QAbstractItemView::SelectRows);
    AddPicturesintocurrentCategoryL->setEnabled(!monitoring);
    SetMonitorTabs(currentType);
}

}  // namespace vorkel::gui
