#include "core/desktop/single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>

namespace vorkel::desktop {

namespace {

const QString kLockName = QStringLiteral("Vorkel Main Task.lock");

// A lock folder other than the runtime folder must be ours alone: a folder made by someone else
// could hold a lock that keeps us from starting, or be a link elsewhere.
QString CheckPrivateFolder(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        return QStringLiteral("Cannot create folder %1").arg(folder);
    }
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return QStringLiteral("%1 is not a folder").arg(folder);
    }
    if (info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        return QStringLiteral("%1 is not private to this user").arg(folder);
    }
    return {};
}

}  // namespace

QString DefaultLockFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        return runtime;
    }
    return QDir::tempPath() + QStringLiteral("/vorkel-") + QString::number(::getuid());
}

SingleInstance::SingleInstance(const QString& lockFolder)
    : lockFolder_(lockFolder),
      lockFilePath_(QDir(lockFolder).filePath(kLockName)),
      lock_(lockFilePath_) {
    // Only a dead holder makes the lock stale, never its age: a copy may run for weeks.
    lock_.setStaleLockTime(0);
}

SingleInstance::Status SingleInstance::acquire() {
    error_.clear();
    if (lock_.isLocked()) {
        return Status::Acquired;
    }
    // The runtime folder is private by definition; any other folder is checked first.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || QDir(lockFolder_) != QDir(runtime)) {
        error_ = CheckPrivateFolder(lockFolder_);
        if (!error_.isEmpty()) {
            return Status::Failed;
        }
    }
    if (lock_.tryLock(0)) {
        return Status::Acquired;
    }
    switch (lock_.error()) {
        case QLockFile::LockFailedError:
            return Status::AnotherCopyRuns;
        case QLockFile::PermissionError:
            error_ = QStringLiteral("No permission to create %1").arg(lockFilePath_);
            break;
        default:
            error_ = QStringLiteral("Cannot create %1").arg(lockFilePath_);
            break;
    }
    return Status::Failed;
}

}  // namespace vorkel::desktop
