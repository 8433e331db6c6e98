// The category list, built once at start-up from the catalogue's category sections.
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeView>

#include "core/app/session.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_list_model.h"

namespace vorkel::gui {

void CataloguePanel::FillCategoryList() {
    std::vector<CategoryListModel::Row> rows;
    for (const app::CategorySummary& category : session_.Categories()) {
        // The whole name is the row's key; the view shortens a long one on screen only.
        rows.push_back(CategoryListModel::FromSummary(category));
    }
    {
        const QSignalBlocker quiet(lvCategory->selectionModel());
        categoryModel->SetRows(std::move(rows));
        SortCategories();
    }
    if (categoryModel->rowCount() > 0) {
        lvCategory->selectionModel()->setCurrentIndex(
            categoryModel->index(0, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void CataloguePanel::SortCategories() {
    const Qt::SortOrder order = categorySort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    categoryModel->sort(categorySort_.column, order);
    lvCategory->header()->setSortIndicator(categorySort_.column, order);
}

void CataloguePanel::lvCategoryColumnClick(int column) {
    categorySort_.Click(column);
    SortCategories();
}

}  // namespace vorkel::gui
