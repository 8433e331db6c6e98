#pragma once

#include <vector>

#include <QString>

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
};

// Lists the entries of `folder` that count as pictures: names passing IsPictureFile that are
// regular files or links to regular files (the link counts as the file it points to). Left out:
// subfolders and other non-files, even when named like pictures; entries that vanish before they
// can be looked at (and dangling links); names that are not valid in the file system's encoding
// (they could not be opened again from the catalogue). Subfolders are never entered. A folder
// that does not exist or cannot be listed gives an empty listing.
PictureListing ListPictureFiles(const QString& folder, FileSizes sizes = FileSizes::Needed);

}  // namespace vorkel::catalogue
