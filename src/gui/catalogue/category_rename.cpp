// Renaming a category in place.
#include <QMessageBox>
#include <QTreeView>

#include "core/app/session.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_list_model.h"
#include "gui/widgets/failure_box.h"

namespace vorkel::gui {

// Runs when the name editor ends. The row is found by name without regard to case, but the check
// for unchanged text is exact, so a change of case alone (such as "trips" to "Trips") still goes
// to the session.
void CataloguePanel::lvCategoryEdited(const QString& oldName, const QString& wanted) {
    const int row = FindCategoryRow(oldName);
    if (row < 0 || wanted == oldName) {
        return;  // unchanged text: nothing happens
    }
    const app::AppliedRename renamed = session_.RenameCategory(oldName, wanted);
    if (!renamed.outcome) {
        // The row keeps the old name.
        QMessageBox::warning(window_, QStringLiteral("Vorkel"), renamed.outcome.error);
        return;
    }
    // The row takes the name the session returns in `newName`, not the typed text.
    categoryModel->SetName(row, renamed.newName);
    if (oldName == currentCategory_) {
        currentCategory_ = renamed.newName;
    }
    // The rename has already taken effect, so a failure to save is only reported and the row keeps
    // its new name.
    ShowFailure(window_, renamed.saved);
    // Sorting can move the row, so the scroll looks the name up afterwards.
    SortCategories();
    ScrollToCategory(renamed.newName);
}

}  // namespace vorkel::gui
