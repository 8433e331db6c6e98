#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/catalogue/scan_context.h"
#include "core/editing/edit_result.h"
#include "core/ini/ini_store.h"

// Files and folders dropped on the window, as data: where they fell and what they are decide the
// catalogue steps (PlanDrop, no file system and no store); ApplyDrop then carries them out.
namespace vorkel::editing {

// Where the drop point lies: the category list, the picture list area, anywhere else.
enum class DropZone { Elsewhere = 0, CategoryList = 1, PictureArea = 2 };

struct DroppedItem {
    QString path;
    bool folder = false;
};

// The local, existing files and folders among dropped paths, in their order; paths that do not
// exist (or are empty) are left out, each named in `missing` ("<path>: not found") when given.
std::vector<DroppedItem> ExistingDroppedItems(const QStringList& paths,
                                              QStringList* missing = nullptr);

// The selected category when the drop arrives.
struct DropTarget {
    QString category;
    int type = 0;
};

enum class DropAction {
    NewCategoryFromFolder,  // a new Monitoring category named after the folder
    FolderReference,        // the folder monitored by the target category
    FolderPictures,         // the folder's pictures recorded into the Listed target category
    Picture,                // the file recorded into the Listed target category
};

struct DropStep {
    DropAction action = DropAction::Picture;
    QString path;
    QString category;  // the target category; empty for NewCategoryFromFolder
    int position = 0;  // the item's position among the dropped items, from 0
    bool operator==(const DropStep&) const = default;
};

struct DropPlan {
    std::vector<DropStep> steps;
    // The category to show afterwards before any step runs; a new category replaces it.
    QString category;
    // The items the rules pass over, each as "<path>: <why>", in the dropped order.
    QStringList ignored;
    bool operator==(const DropPlan&) const = default;
};

// The rules of a drop, item by item in the dropped order:
//  - a folder on the category list becomes a new Monitoring category; from then on the drop has
//    no Listed target, so its files are ignored;
//  - a folder on the picture list area goes into the target category: monitored when it is
//    Monitoring, its pictures recorded when it is Listed; without a target it is ignored;
//  - a folder anywhere else is ignored;
//  - a file named like a picture goes, wherever it falls, into the target category when it is
//    Listed; otherwise it is ignored; other files are ignored.
// Every item passed over is named in `ignored` with the reason.
DropPlan PlanDrop(DropZone zone, const std::vector<DroppedItem>& items,
                  const std::optional<DropTarget>& target);

// Carries out the plan: folder scans carry the batch index on from folder to folder; each picture
// file is recorded at its position (RecordPictureFile), the next free number when that id is
// taken. The result's category is the last new category, else the plan's; pictureToSelect the
// last picture file recorded. A folder or a picture the catalogue refuses, and every picture of
// a folder left out, is named in skippedNames with the reason ("<path>: <why>"), and the other
// steps still run.
EditResult ApplyDrop(ini::IniStore& store, const DropPlan& plan, int& nextFolderId,
                     const catalogue::ScanContext& context);

}  // namespace vorkel::editing
