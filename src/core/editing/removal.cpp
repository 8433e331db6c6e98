/*
 * Removes pictures, folder references or whole categories from the store without saving. Each
 * command makes a ChangeLog and touches every affected section before erasing it, so the result
 * can be undone. steps::Conclude then fills in the category to show. Deleting a category shows its
 * neighbour from the caller's list order.
 */
#include "core/editing/removal.h"

#include "core/catalogue/records.h"
#include "core/editing/folder_steps.h"

namespace vorkel::editing {

using namespace catalogue;

EditResult RemovePictures(ini::IniStore& store, const QString& category,
                          const QStringList& pictureIds) {
    EditResult result;
    ChangeLog log(store);
    // Touched even for an empty id list, so the result counts as changed whenever this runs.
    log.Touch(CategorySectionName(category));
    for (const QString& id : pictureIds) {
        RemovePictureRecord(store, category, id);
    }
    steps::Conclude(store, category, log, result);
    return result;
}

EditResult RemoveFolders(ini::IniStore& store, const QString& category,
                         const QStringList& folderIds) {
    EditResult result;
    ChangeLog log(store);
    log.Touch(CategorySectionName(category));
    for (const QString& id : folderIds) {
        // Each folder section is logged before its reference is removed, so undo brings back both
        // the folder and the category entry.
        log.Touch(FolderSectionName(id));
        RemoveFolderReference(store, category, id);
    }
    steps::Conclude(store, category, log, result);
    return result;
}

QString NeighbourAfterRemoval(const QStringList& rows, const QString& removed) {
    // Rows [A, B, C]: removing B gives C, removing C gives B, a sole row or an unknown name gives
    // empty.
    const qsizetype at = rows.indexOf(removed);
    if (at < 0) {
        return {};
    }
    if (at + 1 < rows.size()) {
        return rows[at + 1];
    }
    return at > 0 ? rows[at - 1] : QString();
}

EditResult DeleteCategory(ini::IniStore& store, const QString& category,
                          const QStringList& rowsInListOrder) {
    EditResult result;
    ChangeLog log(store);
    const int type = CategoryTypeOf(store, category);
    if (type == kMonitoring) {
        // A Monitoring category's folder sections are logged first, before EraseCategory removes
        // them; empty ids are skipped.
        for (const QString& id : FolderReferenceIds(store, category)) {
            if (!id.isEmpty()) {
                log.Touch(FolderSectionName(id));
            }
        }
    }
    log.Touch(CategorySectionName(category));
    EraseCategory(store, category, type);
    // The figures and type in the result are those of the neighbour, or defaults when none
    // remains.
    steps::Conclude(store, NeighbourAfterRemoval(rowsInListOrder, category), log, result);
    return result;
}

}  // namespace vorkel::editing
