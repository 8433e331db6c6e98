#pragma once

#include <QString>

#include "core/catalogue/scan_context.h"
#include "core/editing/edit_result.h"
#include "core/ini/ini_store.h"

// Switching a category between Listed and Monitoring. Both build the new records first and erase
// the old ones last, so a failure or a stop midway leaves the category as it was. Each works on
// the store only; the caller saves it (and "directory_idfree" when folder ids were taken).
namespace vorkel::editing {

// Listed to Monitoring: one new folder section per distinct folder of the category's pictures
// (in order of first appearance, consecutive ids from nextFolderId), each scanned with the batch
// index carried on from folder to folder; then the category section is rebuilt with one folder
// reference per folder and the summary (amount 0, size 0, type 1). A category without picture
// records stays Listed, unchanged, and the result says why. A folder the catalogue cannot hold
// refuses the whole switch: nothing changes and no id is taken. A stop during the scans undoes the
// new folder sections.
EditResult SwitchToMonitoring(ini::IniStore& store, const QString& category, int& nextFolderId,
                              const catalogue::ScanContext& context);

// Monitoring to Listed: every loadable picture lying directly in each monitored folder becomes a
// picture record with its full path, numbered on across the folders in reference order; the
// category section is rebuilt with those records and their summary (type 0), then the folder
// sections are erased. A stop during the scans changes nothing.
EditResult SwitchToListed(ini::IniStore& store, const QString& category,
                          const catalogue::ScanContext& context);

}  // namespace vorkel::editing
