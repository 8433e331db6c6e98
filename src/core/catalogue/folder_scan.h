#pragma once

#include <QString>
#include <QStringList>

#include "core/catalogue/scan_context.h"
#include "core/common/io_result.h"
#include "core/ini/ini_store.h"

namespace vorkel::catalogue {

// What a scan did.
struct [[nodiscard]] ScanOutcome {
    // The batch index after the last picture recorded.
    int nextIndex = 0;
    // The pictures recorded and their rounded kilobytes.
    qint64 recorded = 0;
    qint64 kilobytes = 0;
    // The context asked to stop: the records written before it asked are kept, complete.
    bool stopped = false;
    // Picture files of the folder that were left out, each as "<name>: <why>": a name the
    // catalogue cannot hold (outer blanks in a folder section, a line break), one the system
    // cannot name (not UTF-8), a picture that does not load (unreadable, empty, damaged, too
    // large).
    QStringList skippedNames;
    // A failure that stopped the operation before it wrote anything (AddFolderReference only).
    IoResult result;
    // Why the folder could not be listed (see PictureListing::unreachable); a rescan then left
    // its section untouched. Empty when it was listed.
    QString unreachable;
};

// How a monitored folder on disk compares with its folder section.
enum class FolderState {
    Unchanged,    // it still holds what the section records
    Changed,      // it holds other pictures: a rescan records them
    Unreachable,  // it cannot be listed now: the section is kept as it is until it is back
};

// Records every picture file lying directly in `folderPath` into `section` (a folder section, a
// category section or a bare category name), in listing order, numbering the records from
// startIndex + 1 without gaps: a folder section gets the bare file names, a category section the
// full paths. Pictures that do not load are skipped; a folder section remembers them
// ("unloadable N" = "<bytes> <name>") for CompareFolder. An id already taken in the section
// moves the numbering on (see WritePictureRecord). Then writes the section summary with amount 0,
// size 0, type 0. A folder that does not exist or cannot be listed records nothing. Progress: one
// bar whose maximum is the folder's entry count ("." and ".." included), one step per entry.
// Nothing is saved.
ScanOutcome ScanFolder(ini::IniStore& store, const QString& section, const QString& folderPath,
                       int startIndex, const ScanContext& context);

// Scans a changed monitored folder again into its folder section (which keeps its "directory
// name"): a record whose file is still there with the same size in bytes keeps its id and
// description, so its date of addition stays; other pictures are measured and recorded anew,
// numbered on from the highest number a kept id has. A folder that cannot be listed leaves the
// section untouched and says why in `unreachable`.
ScanOutcome RescanFolder(ini::IniStore& store, const QString& section, const QString& folderPath,
                         const ScanContext& context);

// Whether the folder on disk still matches its folder section: unchanged when it holds the same
// number of picture files and the same total of rounded kilobytes as the section summary, and
// every recorded file name is still present (compared as the file system does,
// case-sensitively). Files the section remembers as not loading, still of the same name and size,
// are not counted. No picture is loaded. A folder that does not exist or cannot be listed is
// unreachable, never "changed to empty"; one that exists and holds no pictures is compared as
// any other.
FolderState CompareFolder(const ini::IniStore& store, const QString& section,
                          const QString& folderPath);

// Scans `folderPath` into the folder section "directory: " + folderId (which should not exist
// yet), then writes its summary with the figures of what was recorded and "directory name" =
// folderPath. Writes no folder reference.
ScanOutcome ScanIntoFolderSection(ini::IniStore& store, int folderId, const QString& folderPath,
                                  int startIndex, const ScanContext& context);

// Makes a new folder section "directory: " + nextFolderId for `folderPath`: writes the folder
// reference into the category's section first (a new category section thus stands before its
// folder section), scans the folder with startIndex, writes the folder summary with the figures
// of what was recorded (so the first showing need not scan it again), then "directory name";
// increases nextFolderId. The caller then writes "directory_idfree" and saves the
// settings. An empty folder path, or one that cannot be stored, is refused in `result` and
// nothing changes. The path is stored cleaned (no trailing "/" but for the root).
ScanOutcome AddFolderReference(ini::IniStore& store, const QString& category,
                               const QString& folderPath, int startIndex, int& nextFolderId,
                               const ScanContext& context);

}  // namespace vorkel::catalogue
