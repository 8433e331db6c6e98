#pragma once

#include <QString>
#include <QStringList>

#include "core/catalogue/scan_context.h"
#include "core/editing/edit_result.h"
#include "core/ini/ini_store.h"

// Putting new content into the catalogue: a new empty category, a folder as a new category, a
// folder into a category, single pictures into a Listed category. Each works on the store only;
// the caller saves the catalogue (and, when folder ids were taken, "directory_idfree").
namespace vorkel::editing {

// The name of a category made from a folder: the folder's last path component without outer
// blanks; "Root" for "/"; a name that begins like a section name loses the colon of its prefix;
// "Folder" for anything else the catalogue cannot hold. Then the unique-name rule.
QString CategoryNameForFolder(const ini::IniStore& store, const QString& folderPath);

// "New", or "New(1)", "New(2)"... when taken: an empty Listed category.
EditResult AddNewCategory(ini::IniStore& store);

// A Monitoring category named after the folder (CategoryNameForFolder) with the folder as its one
// monitored folder; the folder takes the id nextFolderId, which grows by one. A folder path the
// catalogue cannot hold is refused and nothing changes.
EditResult AddFolderAsCategory(ini::IniStore& store, const QString& folderPath, int& nextFolderId,
                               const catalogue::ScanContext& context);

// Into an existing category: a Monitoring category gets the folder as another monitored folder
// (a new id); a Listed one gets a picture record with the full path for every loadable picture
// lying directly in the folder, numbered from 1 (on from a taken number). A missing category or a
// folder path the catalogue cannot hold is refused and nothing changes.
EditResult AddFolderToCategory(ini::IniStore& store, const QString& category,
                               const QString& folderPath, int& nextFolderId,
                               const catalogue::ScanContext& context);

// What RecordPictureFile did with one file.
struct RecordedFile {
    bool recorded = false;
    QString reason;  // why not, when not recorded
};

// The one way a chosen or dropped file becomes a picture record of a Listed category: the
// picture test on its name, a regular file, measured by the context (it must load), its size
// from the file system, then the record at `position` (its picture id ends in position + 1, or
// the next free number). Logs the category section in `log` before writing.
RecordedFile RecordPictureFile(ini::IniStore& store, const QString& category, int position,
                               const QString& path, const catalogue::ScanContext& context,
                               ChangeLog& log);

// Every file of `paths` through RecordPictureFile at its position in the list, so files left
// out leave gaps in the numbers. Only a Listed category takes pictures: a Monitoring or missing
// category is refused and nothing changes. `pictureToSelect` is the last file recorded.
EditResult AddPicturesToCategory(ini::IniStore& store, const QString& category,
                                 const QStringList& paths, const catalogue::ScanContext& context);

}  // namespace vorkel::editing
