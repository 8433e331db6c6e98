#include "core/catalogue/directory_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QUtf8StringView>

#include "core/imaging/picture_formats.h"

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

// The picture test on the raw name, before it is decoded: the extensions (the one list of
// imaging::PictureExtensions) are ASCII.
bool HasPictureExtension(const QByteArray& raw) {
    static const std::vector<QByteArray> kEndings = [] {
        std::vector<QByteArray> endings;
        for (const QString& extension : imaging::PictureExtensions()) {
            endings.push_back('.' + extension.toLatin1());
        }
        return endings;
    }();
    for (const QByteArray& ending : kEndings) {
        if (raw.size() >= ending.size() &&
            qstricmp(raw.constData() + raw.size() - ending.size(), ending.constData()) == 0) {
            return true;
        }
    }
    return false;
}

// Whether the entry is a regular file, or a link to one; its size when asked for.
bool LookUp(int dirFd, const dirent& item, FileSizes sizes, qint64& size) {
    if (sizes == FileSizes::NotNeeded && item.d_type == DT_REG) {
        return true;
    }
    if (item.d_type != DT_REG && item.d_type != DT_LNK && item.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat info {};
    if (fstatat(dirFd, item.d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    size = static_cast<qint64>(info.st_size);
    return true;
}

}  // namespace

PictureListing ListPictureFiles(const QString& folder, FileSizes sizes) {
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
        const QByteArray raw =
            QByteArray::fromRawData(item->d_name, qsizetype(std::strlen(item->d_name)));
        // File names are UTF-8 here; any other name could not be opened again from its text.
        if (!HasPictureExtension(raw) || !QUtf8StringView(raw).isValidUtf8()) {
            continue;
        }
        qint64 size = 0;
        if (!LookUp(dirFd, *item, sizes, size)) {
            continue;
        }
        const QString name = QString::fromUtf8(raw);
        found.push_back({name.toCaseFolded(), {name, size}});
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
