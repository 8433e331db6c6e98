// Selecting a category: it becomes the current category and its contents are shown.
#include <QLabel>
#include <QTreeWidget>

#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_item.h"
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

namespace {

QStringList SelectedTexts(const QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->isSelected()) {
            texts << item->text(column);
        }
    }
    return texts;
}

constexpr int kPictureIdColumn = 7;
constexpr int kFolderIdColumn = 3;

}  // namespace

QStringList CataloguePanel::SelectedPictureIds() const {
    return SelectedTexts(lvList, kPictureIdColumn);
}

QStringList CataloguePanel::SelectedFolderIds() const {
    return SelectedTexts(lvSpy, kFolderIdColumn);
}

void CataloguePanel::AddCategoryRow(const QString& name) {
    lvCategory->addTopLevelItem(new CategoryItem({name}));
}

void CataloguePanel::RemoveCategoryRow(const QString& name) {
    delete FindCategoryItem(name);
}

void CataloguePanel::SelectCategory(const QString& name) {
    if (QTreeWidgetItem* item = FindCategoryItem(name)) {
        lvCategory->setCurrentItem(item);
        item->setSelected(true);
    }
}

void CataloguePanel::ReselectCategory() {
    QTreeWidgetItem* item = FindCategoryItem(currentCategory_);
    if (item == nullptr) {
        return;
    }
    item->setSelected(false);
    currentCategory_.clear();
    selectedPictureCaption_.clear();
    item->setSelected(true);
}

}  // namespace vorkel::gui
