// Selecting a category: it becomes the current category and its contents are shown. Rows by
// name, and the small operations the commands use.
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeView>
#include <QTreeWidget>

#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_item.h"
#include "gui/catalogue/picture_list_model.h"
#include "gui/widgets/refresh_gate.h"

namespace vorkel::gui {
namespace {

QString NameOf(const QTreeWidgetItem* item) {
    const auto* category = dynamic_cast<const CategoryItem*>(item);
    return category != nullptr ? category->Name() : item->text(0);
}

}  // namespace

QTreeWidgetItem* CataloguePanel::FindCategoryItem(const QString& name) const {
    // Letter case is ignored, as the catalogue ignores it in section names.
    for (int i = 0; i < lvCategory->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvCategory->topLevelItem(i);
        if (NameOf(item).compare(name, Qt::CaseInsensitive) == 0) {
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
    if (!gate_.IsOpen() || !selected || item == nullptr || NameOf(item) == currentCategory_) {
        return;
    }
    currentCategory_ = NameOf(item);
    selectedPictureCaption_.clear();
    Image321->clear();  // the small preview pane goes blank
    ShowCategory();
    UpdateCategoryItem(item);
    Q_EMIT categoryShown(currentCategory_, currentType_);
    SetMonitorTabs(currentType_);
}

QStringList CataloguePanel::SelectedPictureIds() const {
    QList<int> rows;
    for (const QModelIndex& index : lvList->selectionModel()->selectedRows()) {
        rows << index.row();
    }
    std::sort(rows.begin(), rows.end());
    QStringList ids;
    for (int row : rows) {
        ids << pictureModel->PictureId(row);
    }
    return ids;
}

QStringList CataloguePanel::SelectedFolderIds() const {
    QStringList ids;
    for (int i = 0; i < lvSpy->topLevelItemCount(); ++i) {
        if (lvSpy->topLevelItem(i)->isSelected()) {
            ids << lvSpy->topLevelItem(i)->text(3);
        }
    }
    return ids;
}

void CataloguePanel::AddCategoryRow(const QString& name) {
    {
        const QSignalBlocker quiet(lvCategory);
        lvCategory->addTopLevelItem(new CategoryItem({name}));
    }
    SortCategories();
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

QStringList CataloguePanel::CategoryRows() const {
    QStringList names;
    for (int i = 0; i < lvCategory->topLevelItemCount(); ++i) {
        names << lvCategory->topLevelItem(i)->text(0);
    }
    return names;
}

QStringList CataloguePanel::SelectedPictureFolderIds() const {
    QList<int> rows;
    for (const QModelIndex& index : lvList->selectionModel()->selectedRows()) {
        rows << index.row();
    }
    std::sort(rows.begin(), rows.end());
    QStringList ids;
    for (int row : rows) {
        const QString id = pictureModel->FolderId(row).trimmed();
        if (!id.isEmpty() && !ids.contains(id)) {
            ids << id;
        }
    }
    return ids;
}

void CataloguePanel::SelectFolderRows(const QStringList& folderIds) {
    for (int i = 0; i < lvSpy->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvSpy->topLevelItem(i);
        item->setSelected(folderIds.contains(item->text(3)));
    }
}

void CataloguePanel::EditCategoryName(const QString& name) {
    if (QTreeWidgetItem* item = FindCategoryItem(name)) {
        lvCategory->editItem(item, 0);
    }
}

void CataloguePanel::ShowNoCategory() {
    currentCategory_.clear();
    selectedPictureCaption_.clear();
    currentPicturePath_.clear();
    pictureModel->Clear();
    lvSpy->clear();
    Image321->clear();
}

}  // namespace vorkel::gui
