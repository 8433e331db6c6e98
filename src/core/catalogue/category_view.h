#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "core/catalogue/records.h"
#include "core/catalogue/scan_context.h"
#include "core/common/io_result.h"
#include "core/ini/ini_store.h"

namespace vorkel::catalogue {

// One row of the picture list, column by column.
struct PictureRow {
    QString caption;    // "Name": the file name without its extension
    QString type;       // "Type": the extension without its dot, as the file name spells it
    QString size;       // "Size": bytes div 1024 + "K"; a single blank without a description
    QString width;      // "Width", as stored
    QString height;     // "Height", as stored
    QString dateTime;   // "Date and Time of addition"
    QString fullPath;   // "Full path"
    QString pictureId;  // "id"
    QString folderId;   // "dir": the folder id, or a single blank for a Listed category's picture
    // False for a record without a description: then `width`, `height` and `dateTime` are empty,
    // `size` is a blank, and the list shows only the name, the type and that blank (the path and
    // the ids are set all the same, for the window's roles).
    bool hasDescription = false;
};

// What showing a category gives the window.
struct CategoryView {
    std::vector<PictureRow> rows;
    int currentType = 0;     // 0 Listed, otherwise Monitoring
    qint64 shownCount = 0;   // picture records listed
    qint64 shownSizeKB = 0;  // their rounded kilobytes
    // Pictures that rescanned folders hold but the catalogue cannot (see ScanOutcome).
    QStringList skippedNames;
    // Monitored folders that could not be listed, each with why ("/media/usb/photos: No such
    // file or directory"): their records are shown and kept as they were.
    QStringList unreachableFolders;
    // The catalogue save at the end; a success when nothing needed saving.
    IoResult saved;
};

// One picture record as a showing meets it; the references hold for the call only.
struct ShownPicture {
    const QString& fullPath;
    const QString& pictureId;
    const QString& folderId;  // the folder id, or a single blank for a Listed category's picture
    // Without a description: nullptr, and `bytes` is 0.
    const PictureDescriptionParts* description;
    qint64 bytes;  // the description's size; a hand-edited size that is not a number is 0
};

// Takes the pictures of a showing one by one, in the order of the list.
class PictureSink {
  public:
    virtual ~PictureSink() = default;
    // Before the pictures of a section come: at most this many more.
    virtual void Reserve(std::size_t pictures) = 0;
    virtual void Add(const ShownPicture& picture) = 0;
};

// Shows `category` (a bare name) from the catalogue, as the picture list needs it:
//  - no keys: nothing (an empty view);
//  - Monitoring: every referenced folder whose contents no longer match its folder section is
//    erased and rescanned; the pictures are listed folder by folder in reference order; the
//    folder summaries and the category summary are rewritten; the catalogue is saved. A folder
//    that cannot be listed (a drive not mounted) keeps its section as it is, summary included,
//    its records are listed as recorded, and it is named in `unreachableFolders`;
//  - Listed with more than the summary: the pictures are listed in key order, the summary is
//    rewritten and the catalogue saved;
//  - Listed with only its summary: nothing is listed; a summary that does not read empty
//    ("n0s0m0#"; the figures of pictures since removed) is rewritten and the catalogue saved.
// Folder references without an id and folder sections without a "directory name" (a hand-edited
// file) are passed over: listing "/" is not what they meant. Progress: one bar for the listing,
// and a bar of its own for each rescan.
CategoryView ShowCategory(ini::IniStore& store, const QString& category,
                          const ScanContext& context);
// The same showing with the pictures handed to `sink` instead of the view's rows (which stay
// empty): for a list that keeps them in its own form.
CategoryView ShowCategory(ini::IniStore& store, const QString& category, const ScanContext& context,
                          PictureSink& sink);

// One row of the monitored-folder list.
struct FolderRow {
    QString path;       // the folder's full path (the window shortens it to fit)
    QString amount;     // the folder section's amount
    QString totalSize;  // the folder section's size + "K"
    QString folderId;
    QString unreachable;  // why the folder cannot be listed now; empty when it can
};

// The monitored folders of `category`, in the order of its folder references, each looked at
// on disk for whether it can be listed.
std::vector<FolderRow> ListMonitoredFolders(const ini::IniStore& store, const QString& category);

}  // namespace vorkel::catalogue
