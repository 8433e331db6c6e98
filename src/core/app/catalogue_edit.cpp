#include "core/app/catalogue_edit.h"

#include "core/editing/adding.h"
#include "core/editing/removal.h"
#include "core/editing/type_switch.h"

namespace vorkel::app {
namespace {

// One overload an edit: the core operation that carries it out.
struct Runner {
    ini::IniStore& store;
    int& nextFolderId;
    const ScanContext& context;

    EditResult operator()(const edits::AddNewCategory&) const {
        return editing::AddNewCategory(store);
    }
    EditResult operator()(const edits::AddFolderAsCategory& e) const {
        return editing::AddFolderAsCategory(store, e.folder, nextFolderId, context);
    }
    EditResult operator()(const edits::AddFolderToCategory& e) const {
        return editing::AddFolderToCategory(store, e.category, e.folder, nextFolderId, context);
    }
    EditResult operator()(const edits::AddPicturesToCategory& e) const {
        return editing::AddPicturesToCategory(store, e.category, e.files, context);
    }
    EditResult operator()(const edits::SwitchCategoryType& e) const {
        return e.toMonitoring
                   ? editing::SwitchToMonitoring(store, e.category, nextFolderId, context)
                   : editing::SwitchToListed(store, e.category, context);
    }
    EditResult operator()(const edits::RemovePictures& e) const {
        return editing::RemovePictures(store, e.category, e.pictureIds);
    }
    EditResult operator()(const edits::RemoveFolders& e) const {
        return editing::RemoveFolders(store, e.category, e.folderIds);
    }
    EditResult operator()(const edits::DeleteCategory& e) const {
        return editing::DeleteCategory(store, e.category, e.rowsInListOrder);
    }
    EditResult operator()(const edits::Drop& e) const {
        QStringList missing;
        const std::vector<editing::DroppedItem> items =
            editing::ExistingDroppedItems(e.paths, &missing);
        const editing::DropPlan plan = editing::PlanDrop(e.zone, items, e.target);
        EditResult applied = editing::ApplyDrop(store, plan, nextFolderId, context);
        // What was passed over is named with the edit's own left-outs, in one list.
        applied.skippedNames = missing + plan.ignored + applied.skippedNames;
        return applied;
    }
};

}  // namespace

EditResult RunEdit(ini::IniStore& store, const CatalogueEdit& edit, int& nextFolderId,
                   const ScanContext& context) {
    return std::visit(Runner{store, nextFolderId, context}, edit);
}

}  // namespace vorkel::app
