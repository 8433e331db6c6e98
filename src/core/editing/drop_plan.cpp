/*
 * Handles a drop in three stages: ExistingDroppedItems filters the dropped paths against the file
 * system, PlanDrop decides each item's step from the zone and the target alone, and ApplyDrop
 * carries the steps out. ApplyDrop uses one ChangeLog and one EditResult for the whole drop. It
 * threads the batch index through the folder steps so their numbering continues, and it keeps
 * going after a refused step. The category shown afterwards is the last new category, or else the
 * plan's.
 */
#include "core/editing/drop_plan.h"

#include <QFileInfo>

#include "core/catalogue/picture_file.h"
#include "core/catalogue/records.h"
#include "core/editing/adding.h"
#include "core/editing/folder_steps.h"

namespace vorkel::editing {

std::vector<DroppedItem> ExistingDroppedItems(const QStringList& paths, QStringList* missing) {
    std::vector<DroppedItem> items;
    for (const QString& path : paths) {
        // Empty paths are dropped silently and are not named in `missing`.
        if (path.isEmpty()) {
            continue;
        }
        const QFileInfo info(path);
        if (info.exists()) {
            // Anything that exists and is not a directory is treated as a file.
            items.push_back({path, info.isDir()});
        } else if (missing != nullptr) {
            missing->append(path + QStringLiteral(": not found"));
        }
    }
    return items;
}

DropPlan PlanDrop(DropZone zone, const std::vector<DroppedItem>& items,
                  const std::optional<DropTarget>& target) {
    DropPlan plan;
    plan.category = target ? target->category : QString();
    // Files go only into a Listed target that this drop did not make.
    bool listedTarget = target && target->type == catalogue::kListed;
    // Only chooses the reason text for an ignored file.
    bool madeCategory = false;
    auto ignore = [&plan](const QString& path, const QString& why) {
        plan.ignored.append(path + QStringLiteral(": ") + why);
    };
    // `i` counts every item, ignored ones included, so Picture steps keep their place in the
    // dropped order.
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const DroppedItem& item = items[static_cast<size_t>(i)];
        if (!item.folder) {
            if (!catalogue::IsPictureFile(item.path)) {
                ignore(item.path, QStringLiteral("not a picture file by its name"));
            } else if (listedTarget) {
                plan.steps.push_back({DropAction::Picture, item.path, target->category, i});
            } else if (madeCategory) {
                ignore(item.path, QStringLiteral("pictures go into a Listed category, and this "
                                                 "drop made a new Monitoring one"));
            } else if (target) {
                ignore(item.path, QStringLiteral("the category \"%1\" is Monitoring: it takes "
                                                 "folders, not pictures")
                                      .arg(target->category));
            } else {
                ignore(item.path, QStringLiteral("no category is selected to take it"));
            }
            continue;
        }
        // Clearing listedTarget affects only later files. For [a.jpg, Dir, b.jpg] with a Listed
        // target, a.jpg becomes a Picture step, Dir a new category, and b.jpg is ignored.
        if (zone == DropZone::CategoryList) {
            plan.steps.push_back({DropAction::NewCategoryFromFolder, item.path, QString(), i});
            listedTarget = false;
            madeCategory = true;
        } else if (zone == DropZone::PictureArea && target) {
            // The target's type is fixed at planning time: FolderPictures for Listed,
            // FolderReference otherwise.
            plan.steps.push_back({target->type == catalogue::kListed ? DropAction::FolderPictures
                                                                     : DropAction::FolderReference,
                                  item.path, target->category, i});
        } else if (zone == DropZone::PictureArea) {
            ignore(item.path, QStringLiteral("no category is selected to take it"));
        } else {
            ignore(item.path, QStringLiteral("a folder is taken when dropped on the category list "
                                             "(a new category) or on the picture list"));
        }
    }
    return plan;
}

EditResult ApplyDrop(ini::IniStore& store, const DropPlan& plan, int& nextFolderId,
                     const catalogue::ScanContext& context) {
    EditResult result;
    ChangeLog log(store);
    // Starts as the plan's category; each new category that succeeds replaces it, so the last one
    // wins.
    QString shown = plan.category;
    int batchIndex = 0;
    for (const DropStep& step : plan.steps) {
        // Checked before each step: once a scan asks to stop, the remaining steps are skipped and
        // the completed ones stay.
        if (result.stopped) {
            break;
        }
        // A fresh result for each step, so one step's refusal does not carry into the next.
        EditResult stepResult;
        switch (step.action) {
            case DropAction::NewCategoryFromFolder:
                // On refusal the step returns the batch index unchanged, so the next folder
                // continues from the same number.
                batchIndex = steps::NewCategoryFromFolder(store, step.path, batchIndex,
                                                          nextFolderId, context, log, stepResult);
                if (stepResult.result) {
                    shown = stepResult.category;
                }
                break;
            case DropAction::FolderReference:
            case DropAction::FolderPictures:
                batchIndex = steps::FolderIntoCategory(store, step.category, step.path, batchIndex,
                                                       nextFolderId, context, log, stepResult);
                break;
            case DropAction::Picture:
                // Pictures report straight into the drop's result; a refusal becomes a "<path>:
                // <why>" line.
                if (const RecordedFile recorded = RecordPictureFile(
                        store, step.category, step.position, step.path, context, log);
                    recorded.recorded) {
                    result.pictureToSelect = step.path;
                } else {
                    result.skippedNames.append(step.path + QStringLiteral(": ") + recorded.reason);
                }
                break;
        }
        if (!stepResult.result) {
            // A refused folder step is named with its reason, then its own skipped pictures are
            // appended, and the loop goes on.
            result.skippedNames.append(step.path + QStringLiteral(": ") + stepResult.result.error);
        }
        result.skippedNames += stepResult.skippedNames;
        result.folderIdsTaken = result.folderIdsTaken || stepResult.folderIdsTaken;
        result.stopped = result.stopped || stepResult.stopped;
    }
    // Concluded once, for the category to be shown.
    steps::Conclude(store, shown, log, result);
    return result;
}

}  // namespace vorkel::editing
