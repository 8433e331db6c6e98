#pragma once

#include <QString>

#include "core/catalogue/folder_scan.h"
#include "core/editing/edit_result.h"
#include "core/ini/ini_store.h"

// Steps shared by the adding commands and the drop: each logs what it touches and folds what it
// did into the result.
namespace vorkel::editing::steps {

// A new Monitoring category named after the folder, monitoring it. Returns the batch index after
// the folder's records; on refusal the result holds the reason and nothing changed.
int NewCategoryFromFolder(ini::IniStore& store, const QString& folderPath, int batchIndex,
                          int& nextFolderId, const catalogue::ScanContext& context, ChangeLog& log,
                          EditResult& result);

// The folder into an existing category: a folder reference when it is Monitoring, picture records
// with full paths when it is Listed. Returns the batch index after the folder's records.
int FolderIntoCategory(ini::IniStore& store, const QString& category, const QString& folderPath,
                       int batchIndex, int& nextFolderId, const catalogue::ScanContext& context,
                       ChangeLog& log, EditResult& result);

// Sets the result's category, type and figures from the store.
void Conclude(const ini::IniStore& store, const QString& category, ChangeLog& log,
              EditResult& result);

}  // namespace vorkel::editing::steps
