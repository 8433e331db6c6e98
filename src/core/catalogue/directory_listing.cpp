#include "core/catalogue/directory_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include <QFile>

#include "core/catalogue/picture_file.h"

namespace vorkel::catalogue {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Sort key: the case-folded name first, the name itself for ties.
struct SortedEntry {
    QString folded;
    PictureFileEntry entry;
};

}  // namespace

PictureListing ListPictureFiles(const QString& folder) {
    PictureListing listing;
    const QByteArray encodedFolder = QFile::encodeName(folder);
    std::unique_ptr<DIR, DirCloser> dir(opendir(encodedFolder.constData()));
    if (!dir) {
        return listing;
    }
    const int dirFd = dirfd(dir.get());
    std::vector<SortedEntry> found;
    while (const dirent* item = readdir(dir.get())) {
        ++listing.entryCount;
        const QByteArray raw(item->d_name);
        if (raw == "." || raw == "..") {
            continue;
        }
        const QString name = QFile::decodeName(raw);
        if (!IsPictureFile(name) || QFile::encodeName(name) != raw) {
            continue;
        }
        struct stat info {};
        if (fstatat(dirFd, item->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        found.push_back({name.toCaseFolded(), {name, static_cast<qint64>(info.st_size)}});
    }
    std::sort(found.begin(), found.end(), [](const SortedEntry& a, const SortedEntry& b) {
        if (a.folded != b.folded) {
            return a.folded < b.folded;
        }
        return a.entry.name < b.entry.name;
    });
    listing.pictures.reserve(found.size());
    for (SortedEntry& sorted : found) {
        listing.pictures.push_back(std::move(sorted.entry));
    }
    return listing;
}

}  // namespace vorkel::catalogue
