#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace vorkel::catalogue {

// A picture file found directly in a folder: its bare name and its size in bytes (64-bit; 0 when
// the listing was made without sizes).
struct PictureFileEntry {
    QString name;
    qint64 size = 0;
};

// Whether a listing needs the files' sizes; without them most entries need no look-up of their
// own.
enum class FileSizes { Needed, NotNeeded };

// The picture files of one folder, in listing order: names sorted without regard to letter case,
// ties broken case-sensitively.
struct PictureListing {
    std::vector<PictureFileEntry> pictures;
    // Every entry the folder listed, "." and ".." included, for the progress maximum; 0 when the
    // folder does not exist or cannot be listed.
    int entryCount = 0;
    // Why the folder could not be listed (whole): it does not exist (a drive that is not
    // mounted, a folder renamed), it is not a folder, no permission, a loop of links, a read
    // error. Empty when it was listed. An unreachable folder is not an empty one: what the
    // catalogue holds of it is kept until it is back.
    QString unreachable;
    // Files named like pictures that were left out, each as "<name>: <why>" (a name that is not
    // UTF-8: it could not be opened again from the catalogue's text).
    QStringList leftOut;
};

// Lists the entries of `folder` that count as pictures: names passing IsPictureFile that are
// regular files or links to regular files (the link counts as the file it points to). Left out:
// subfolders and other non-files, even when named like pictures; entries that vanish before they
// can be looked at (and dangling links); names that are not valid in the file system's encoding
// (they could not be opened again from the catalogue). Subfolders are never entered. A folder
// that does not exist or cannot be listed gives an empty listing that says why.
PictureListing ListPictureFiles(const QString& folder, FileSizes sizes = FileSizes::Needed);

// Why `folder` cannot be listed now, or empty when it can (nothing is read but its first entry).
QString FolderUnreachable(const QString& folder);

}  // namespace vorkel::catalogue
