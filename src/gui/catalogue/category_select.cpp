// Selecting a category: it becomes the current category and its contents are shown.
#include <QLabel>
#include <QTreeWidget>

#include "gui/catalogue/catalogue_panel.h"
#include "gui/widgets/refresh_gate.h"

namespace vorkel::gui {

QTreeWidgetItem* CataloguePanel::FindCategoryItem(const QString& name) const {
    for (int i = 0; i < lvCategory->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvCategory->topLevelItem(i);
        if (item->text(0) == name) {
            return item;
        }
    }
    return nullptr;
}

void CataloguePanel::UpdateCategoryItem(QTreeWidgetItem* item) {
    item->setText(1, QString::number(currentType_));
    item->setText(2, QString::number(shownCount_));
    item->setText(3, QString::number(shownSizeKB_) + QLatin1Char('K'));
}

void CataloguePanel::lvCategorySelectionChanged() {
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

void CataloguePanel::lvCategorySelectItem(QTreeWidgetItem* item, bool selected) {
    if (!gate_.IsOpen() || !selected || item == nullptr || item->text(0) == currentCategory_) {
        return;
    }
    currentCategory_ = item->text(0);
    selectedPictureCaption_.clear();
    Image321->clear();  // the small preview pane goes blank
    ShowCategory();
    UpdateCategoryItem(item);

    const bool monitoring = currentType_ == 1;
    lvList->setSelectionBehavior(monitoring ? QAbstractItemView::SelectItems
                                            : QAbstractItemView::SelectRows);
    Q_EMIT categoryShown(currentCategory_, currentType_);
    SetMonitorTabs(currentType_);
}

}  // namespace vorkel::gui
