#include "core/catalogue/directory_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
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

QString Reason(const QString& folder, int error) {
    if (error == ENOTDIR) {
        return QStringLiteral("%1 is not a folder").arg(folder);
    }
    return QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(error)));
}

// The folder opened for listing, or null with the reason.
DIR* OpenFolder(const QString& folder, QString& reason) {
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) {
        reason = Reason(folder, errno);
    }
    return dir;
}

}  // namespace

PictureListing ListPictureFiles(const QString& folder, FileSizes sizes) {
    PictureListing listing;
    std::unique_ptr<DIR, DirCloser> dir(OpenFolder(folder, listing.unreachable));
    if (!dir) {
        return listing;
    }
    const int dirFd = dirfd(dir.get());
    std::vector<SortedEntry> found;
    for (;;) {
        // readdir tells an error from the end only by errno.
        errno = 0;
        const dirent* item = readdir(dir.get());
        if (item == nullptr) {
            if (errno != 0) {
                // Half a listing would make the folder look changed: none at all.
                listing = PictureListing{};
                listing.unreachable = Reason(folder, errno);
                return listing;
            }
            break;
        }
        ++listing.entryCount;
        const QByteArray raw =
            QByteArray::fromRawData(item->d_name, qsizetype(std::strlen(item->d_name)));
        if (!HasPictureExtension(raw)) {
            continue;
        }
        // File names are UTF-8 here; any other name could not be opened again from its text.
        if (!QUtf8StringView(raw).isValidUtf8()) {
            listing.leftOut.append(QString::fromUtf8(raw) +
                                   QStringLiteral(": the name is not UTF-8 text, so Vorkel could "
                                                  "not open the file again by it"));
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

QString FolderUnreachable(const QString& folder) {
    QString reason;
    const std::unique_ptr<DIR, DirCloser> dir(OpenFolder(folder, reason));
    if (dir) {
        errno = 0;
        if (readdir(dir.get()) == nullptr && errno != 0) {
            reason = Reason(folder, errno);
        }
    }
    return reason;
}

}  // namespace vorkel::catalogue
