// The category list, built once at start-up from the catalogue's category sections.
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "core/app/session.h"
#include "core/catalogue/records.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_item.h"

namespace vorkel::gui {

void CataloguePanel::FillCategoryList() {
    const ini::IniStore& store = session_.Catalogue();
    QList<QTreeWidgetItem*> items;
    for (const QString& section : store.ReadSections()) {
        if (!section.startsWith(catalogue::kCategorySectionPrefix)) {
            continue;
        }
        // The whole name is the row's key; the view shortens a long one on screen only.
        const QString name = section.mid(catalogue::kCategorySectionPrefix.size());
        items << new CategoryItem({name, catalogue::ReadSummaryType(store, section),
                                   catalogue::ReadSummaryAmount(store, section),
                                   catalogue::ReadSummarySize(store, section)});
    }
    {
        const QSignalBlocker quiet(lvCategory);
        lvCategory->clear();
        lvCategory->addTopLevelItems(items);
        SortCategories();
    }
    if (lvCategory->topLevelItemCount() > 0) {
        lvCategory->setCurrentItem(lvCategory->topLevelItem(0));
    }
}

void CataloguePanel::SortCategories() {
    lvCategory->sortItems(categorySort_.column,
                          categorySort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    lvCategory->header()->setSortIndicator(
        categorySort_.column, categorySort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CataloguePanel::lvCategoryColumnClick(int column) {
    categorySort_.Click(column);
    SortCategories();
}

}  // namespace vorkel::gui
