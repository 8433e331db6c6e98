#include "core/common/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorkel {
namespace {

// A named temporary file is ".<name>" + this + the random suffix in hexadecimal.
constexpr char kTemporaryInfix[] = ".tmp-";

// Whether a folder entry is a writer's temporary file: ".<name>.tmp-<hex digits>".
bool IsTemporaryName(std::string_view name) {
    const std::size_t infix = name.rfind(kTemporaryInfix);
    if (!name.starts_with('.') || infix == std::string_view::npos || infix < 2) {
        return false;
    }
    const std::string_view suffix = name.substr(infix + std::strlen(kTemporaryInfix));
    return !suffix.empty() && suffix.size() <= 8 &&
           std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Where the bytes of `path` live: a symbolic link is followed so that the link itself survives.
QString ResolveTarget(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();  // empty for a dangling link
        const QString target = resolved.isEmpty() ? info.symLinkTarget() : resolved;
        if (!target.isEmpty()) {
            return target;
        }
    }
    return info.absoluteFilePath();
}

// Flushes the folder entry of a rename to disk. A failure here cannot undo the rename, and the
// file itself is already safe on disk, so it is not reported.
void SyncFolder(const QString& folder) {
    const int dirFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(QString path, NonRegularTarget nonRegular)
    : path_(std::move(path)), nonRegular_(nonRegular) {}

AtomicFileWriter::~AtomicFileWriter() {
    Discard();
}

IoResult AtomicFileWriter::Open() {
    targetPath_ = ResolveTarget(path_);
    const QByteArray encodedTarget = QFile::encodeName(targetPath_);
    struct stat old {};
    const bool exists = ::stat(encodedTarget.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        return IoResult::Failure(QStringLiteral("Cannot write %1: it is a folder").arg(path_));
    }
    if (exists && !S_ISREG(old.st_mode)) {
        if (nonRegular_ == NonRegularTarget::Refuse) {
            return IoResult::Failure(
                QStringLiteral("Cannot write %1: it is not a regular file").arg(path_));
        }
        // A pipe or a device takes the bytes as they come; renaming over it would replace it.
        fd_ = ::open(encodedTarget.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            return IoResult::Failure(
                QStringLiteral("Cannot write %1: %2").arg(path_, SystemReason(errno)));
        }
        inPlace_ = true;
        error_ = 0;
        return IoResult::Success();
    }
    // Renaming over a read-only file would succeed in a writable folder; the user made it
    // read-only so that it is not changed.
    if (exists && (::access(encodedTarget.constData(), W_OK) != 0 || (old.st_mode & 0222) == 0)) {
        return IoResult::Failure(
            QStringLiteral("Cannot save %1: the file is read-only").arg(path_));
    }
    const QString folder = QFileInfo(targetPath_).absolutePath();
    if (!QDir().mkpath(folder)) {
        return IoResult::Failure(QStringLiteral("Cannot create folder %1").arg(folder));
    }
    tempBase_ = QFile::encodeName(folder + QLatin1Char('/') + QLatin1Char('.') +
                                  QFileInfo(targetPath_).fileName()) +
                kTemporaryInfix;
    if (!OpenTemporary(folder)) {
        const int error = errno;
        tempPath_.clear();
        return IoResult::Failure(
            QStringLiteral("Cannot write %1: %2").arg(path_, SystemReason(error)));
    }
    if (exists) {
        ::fchmod(fd_, old.st_mode & 07777);
    }
    error_ = 0;
    return IoResult::Success();
}

bool AtomicFileWriter::OpenTemporary(const QString& folder) {
    // The mode 0666 lets the umask decide, as for any new file. An unnamed file needs
    // /proc/self/fd to be given a name later.
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd_ = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            unnamed_ = true;
            return true;
        }
    }
    // No O_TMPFILE here (an older kernel or a file system without it): a named file, O_EXCL with
    // a random suffix.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        tempPath_ = tempBase_ + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        fd_ = ::open(tempPath_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            break;
        }
    }
    return fd_ >= 0;
}

bool AtomicFileWriter::NameTemporary() {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath_ = tempBase_ + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, tempPath_.constData(),
                     AT_SYMLINK_FOLLOW) == 0) {
            unnamed_ = false;
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    error_ = errno;
    failedStep_ = QStringLiteral("Cannot save");
    tempPath_.clear();
    return false;
}

void AtomicFileWriter::Write(const char* data, std::size_t size) {
    if (fd_ < 0 || error_ != 0) {
        return;
    }
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error_ = errno;
            failedStep_ = QStringLiteral("Cannot write");
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

IoResult AtomicFileWriter::Commit() {
    if (fd_ < 0) {
        return IoResult::Failure(
            QStringLiteral("Cannot save %1: the file was not opened").arg(path_));
    }
    // Every byte must be on disk before the old file is replaced: some file systems report a
    // full disk or an I/O error only at the sync or at the close. A pipe or a terminal cannot be
    // synced (EINVAL): for them the write was all there is.
    if (error_ == 0 && ::fsync(fd_) != 0 && !(inPlace_ && (errno == EINVAL || errno == EROFS))) {
        error_ = errno;
        failedStep_ = QStringLiteral("Cannot save");
    }
    if (error_ == 0 && unnamed_) {
        (void)NameTemporary();
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (error_ == 0 && closed != 0) {
        error_ = errno;
        failedStep_ = QStringLiteral("Cannot save");
    }
    if (error_ == 0 && !inPlace_ &&
        ::rename(tempPath_.constData(), QFile::encodeName(targetPath_).constData()) != 0) {
        error_ = errno;
        failedStep_ = QStringLiteral("Cannot save");
    }
    if (error_ != 0) {
        const IoResult failure = IoResult::Failure(
            QStringLiteral("%1 %2: %3").arg(failedStep_, path_, SystemReason(error_)));
        Discard();
        return failure;
    }
    tempPath_.clear();
    if (!inPlace_) {
        SyncFolder(QFileInfo(targetPath_).absolutePath());
    }
    return IoResult::Success();
}

void AtomicFileWriter::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.isEmpty()) {
        ::unlink(tempPath_.constData());
        tempPath_.clear();
    }
}

int RemoveStaleTemporaryFiles(const QString& folder) {
    const QByteArray encoded = QFile::encodeName(folder);
    DIR* dir = ::opendir(encoded.constData());
    if (dir == nullptr) {
        return 0;
    }
    int removed = 0;
    const int dirFd = ::dirfd(dir);
    while (const dirent* item = ::readdir(dir)) {
        if (IsTemporaryName(item->d_name) &&
            (item->d_type == DT_REG || item->d_type == DT_UNKNOWN) &&
            ::unlinkat(dirFd, item->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

IoResult WriteFileAtomically(const QString& path, const QByteArray& data) {
    AtomicFileWriter writer(path);
    if (IoResult opened = writer.Open(); !opened) {
        return opened;
    }
    writer.Write(data);
    return writer.Commit();
}

}  // namespace vorkel
