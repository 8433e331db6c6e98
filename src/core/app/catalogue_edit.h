#pragma once

#include <optional>
#include <variant>

#include <QString>
#include <QStringList>

#include "core/catalogue/scan_context.h"
#include "core/editing/drop_plan.h"
#include "core/editing/edit_result.h"
#include "core/ini/ini_store.h"

// The catalogue edits as data: what a door into Vorkel (the window, and later the command line or
// the session bus) asks for. Session::Apply runs one, saves and says what changed.
namespace vorkel::app {

// The value types the window meets in an edit and its outcome.
using EditResult = editing::EditResult;
using CategoryFigures = editing::CategoryFigures;
using DropZone = editing::DropZone;
using DropTarget = editing::DropTarget;
using ScanContext = catalogue::ScanContext;

namespace edits {

// "New", or "New(1)"... when taken: an empty Listed category.
struct AddNewCategory {};
// A Monitoring category named after the folder, monitoring it.
struct AddFolderAsCategory {
    QString folder;
};
// The folder into an existing category: monitored by a Monitoring one, its pictures recorded
// into a Listed one.
struct AddFolderToCategory {
    QString category;
    QString folder;
};
// Picture files recorded into a Listed category.
struct AddPicturesToCategory {
    QString category;
    QStringList files;
};
// The category switched to the other type.
struct SwitchCategoryType {
    QString category;
    bool toMonitoring = false;
};
// Picture records of a Listed category, by picture id.
struct RemovePictures {
    QString category;
    QStringList pictureIds;
};
// Monitored folders of a Monitoring category, by folder id.
struct RemoveFolders {
    QString category;
    QStringList folderIds;
};
// The category erased; the one after it in `rowsInListOrder` becomes current.
struct DeleteCategory {
    QString category;
    QStringList rowsInListOrder;
};
// Local files and folders dropped in `zone`, with the category selected at the time (none when
// no category is). Paths that do not exist and items the drop rules pass over are named in the
// result's skippedNames.
struct Drop {
    DropZone zone = DropZone::Elsewhere;
    QStringList paths;
    std::optional<DropTarget> target;
};

}  // namespace edits

using CatalogueEdit =
    std::variant<edits::AddNewCategory, edits::AddFolderAsCategory, edits::AddFolderToCategory,
                 edits::AddPicturesToCategory, edits::SwitchCategoryType, edits::RemovePictures,
                 edits::RemoveFolders, edits::DeleteCategory, edits::Drop>;

// Runs `edit` on the catalogue store (not saved); folder ids are taken from `nextFolderId`.
EditResult RunEdit(ini::IniStore& store, const CatalogueEdit& edit, int& nextFolderId,
                   const ScanContext& context);

}  // namespace vorkel::app
