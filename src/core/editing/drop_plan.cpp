#include "core/editing/drop_plan.h"

#include <QFileInfo>

#include "core/catalogue/picture_file.h"
#include "core/catalogue/records.h"
#include "core/editing/adding.h"
#include "core/editing/folder_steps.h"

namespace vorkel::editing {

std::vector<DroppedItem> ExistingDroppedItems(const QStringList& paths) {
    std::vector<DroppedItem> items;
    for (const QString& path : paths) {
        if (path.isEmpty()) {
            continue;
        }
        const QFileInfo info(path);
        if (info.exists()) {
            items.push_back({path, info.isDir()});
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
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const DroppedItem& item = items[static_cast<size_t>(i)];
        if (!item.folder) {
            if (listedTarget && catalogue::IsPictureFile(item.path)) {
                plan.steps.push_back({DropAction::Picture, item.path, target->category, i});
            }
            continue;
        }
        if (zone == DropZone::CategoryList) {
            plan.steps.push_back({DropAction::NewCategoryFromFolder, item.path, QString(), i});
            listedTarget = false;
        } else if (zone == DropZone::PictureArea && target) {
            plan.steps.push_back({target->type == catalogue::kListed ? DropAction::FolderPictures
                                                                     : DropAction::FolderReference,
                                  item.path, target->category, i});
        }
    }
    return plan;
}

EditResult ApplyDrop(ini::IniStore& store, const DropPlan& plan, int& nextFolderId,
                     const catalogue::ScanContext& context) {
    EditResult result;
    ChangeLog log(store);
    QString shown = plan.category;
    int batchIndex = 0;
    for (const DropStep& step : plan.steps) {
        if (result.stopped) {
            break;
        }
        EditResult stepResult;
        switch (step.action) {
            case DropAction::NewCategoryFromFolder:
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
                if (RecordPictureFile(store, step.category, step.position, step.path, context, log)
                        .recorded) {
                    result.pictureToSelect = step.path;
                }
                break;
        }
        if (!stepResult.result) {
            result.skippedNames.append(step.path + QStringLiteral(": ") + stepResult.result.error);
        }
        result.skippedNames += stepResult.skippedNames;
        result.folderIdsTaken = result.folderIdsTaken || stepResult.folderIdsTaken;
        result.stopped = result.stopped || stepResult.stopped;
    }
    steps::Conclude(store, shown, log, result);
    return result;
}

}  // namespace vorkel::editing
