// Renaming a category in place.
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "core/app/session.h"
#include "core/catalogue/records.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_item.h"
#include "gui/widgets/failure_box.h"

namespace vorkel::gui {

void CataloguePanel::lvCategoryEdited(QTreeWidgetItem* edited) {
    auto* item = dynamic_cast<CategoryItem*>(edited);
    if (item == nullptr) {
        return;
    }
    const QString oldName = item->Name();
    const QString wanted = item->text(0);
    if (wanted == oldName) {
        return;  // unchanged text: nothing happens
    }
    const catalogue::RenameResult renamed =
        catalogue::RenameCategory(session_.Catalogue(), oldName, wanted);
    {
        const QSignalBlocker quiet(lvCategory);
        item->SetName(renamed.outcome ? renamed.newName : oldName);
    }
    if (!renamed.outcome) {
        QMessageBox::warning(window_, QStringLiteral("Vorkel"), renamed.outcome.error);
        return;
    }
    if (oldName == currentCategory_) {
        currentCategory_ = renamed.newName;
    }
    // Saved at once, so that a rename is not lost when no other edit follows before the end.
    ShowFailure(window_, session_.SaveCatalogue());
    SortCategories();
    lvCategory->scrollToItem(item);
}

}  // namespace vorkel::gui
