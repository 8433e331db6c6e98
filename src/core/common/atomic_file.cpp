#include "core/common/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorkel {
namespace {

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

AtomicFileWriter::AtomicFileWriter(QString path) : path_(std::move(path)) {}

AtomicFileWriter::~AtomicFileWriter() {
    Discard();
}

IoResult AtomicFileWriter::Open() {
    targetPath_ = ResolveTarget(path_);
    const QString folder = QFileInfo(targetPath_).absolutePath();
    if (!QDir().mkpath(folder)) {
        return IoResult::Failure(QStringLiteral("Cannot create folder %1").arg(folder));
    }
    const QByteArray base = QFile::encodeName(folder + QLatin1Char('/') + QLatin1Char('.') +
                                              QFileInfo(targetPath_).fileName());
    // O_EXCL with a random suffix; the mode 0666 lets the umask decide, as for any new file.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        tempPath_ = base + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        fd_ = ::open(tempPath_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        const int error = errno;
        tempPath_.clear();
        return IoResult::Failure(
            QStringLiteral("Cannot write %1: %2").arg(path_, SystemReason(error)));
    }
    struct stat old {};
    if (::stat(QFile::encodeName(targetPath_).constData(), &old) == 0) {
        ::fchmod(fd_, old.st_mode & 07777);
    }
    error_ = 0;
    return IoResult::Success();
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
    // full disk or an I/O error only at the sync or at the close.
    if (error_ == 0 && ::fsync(fd_) != 0) {
        error_ = errno;
        failedStep_ = QStringLiteral("Cannot save");
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (error_ == 0 && closed != 0) {
        error_ = errno;
        failedStep_ = QStringLiteral("Cannot save");
    }
    if (error_ == 0 &&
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
    SyncFolder(QFileInfo(targetPath_).absolutePath());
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

IoResult WriteFileAtomically(const QString& path, const QByteArray& data) {
    AtomicFileWriter writer(path);
    if (IoResult opened = writer.Open(); !opened) {
        return opened;
    }
    writer.Write(data);
    return writer.Commit();
}

}  // namespace vorkel
