#include "core/desktop/single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <limits>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

namespace vorkel::desktop {

namespace {

const QString kLockName = QStringLiteral("Vorkel Main Task.lock");

// True when `info` (from lstat) is a folder of this user that no one else may enter.
bool IsPrivateFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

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
    if (!IsPrivateFolder(info)) {
        return QStringLiteral("%1 is not private to this user").arg(folder);
    }
    return {};
}

// Makes `folder` (mode 0700), or takes it when it is already a folder of this user (looked at
// without following a link), taking group and other access away. False when it is something
// else or belongs to someone else.
bool ClaimPrivateFolder(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        return false;
    }
    return (info.st_mode & 077) == 0 || ::chmod(native.constData(), 0700) == 0;
}

// QLockFile opens whatever lies in the lock's place (a FIFO blocks that for ever) and takes
// anything it cannot replace for a held lock. Vorkel's lock is always a regular file, so
// anything else (a link, FIFO, socket, device node or folder) is no lock of a running copy.
// When the folder is this user's alone, only this user can have put it there, so it is
// removed: unlink() takes a link or node away without following or opening it, rmdir() only an
// empty folder. A folder with contents is left to the user, and nothing is removed from a
// folder others may write to. Returns the reason the lock cannot be taken, or nothing.
QString ClearLockPlace(const QString& lockFolder, const QString& lockFilePath) {
    const QByteArray native = QFile::encodeName(lockFilePath);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || S_ISREG(info.st_mode)) {
        return {};  // nothing there, or a lock file
    }
    const bool folder = S_ISDIR(info.st_mode);
    struct stat folderInfo {};
    if (::lstat(QFile::encodeName(lockFolder).constData(), &folderInfo) == 0 &&
        IsPrivateFolder(folderInfo) &&
        (folder ? ::rmdir(native.constData()) : ::unlink(native.constData())) == 0) {
        return {};
    }
    const QString what = folder                   ? QStringLiteral("a folder")
                         : S_ISLNK(info.st_mode)  ? QStringLiteral("a symbolic link")
                         : S_ISFIFO(info.st_mode) ? QStringLiteral("a FIFO")
                                                  : QStringLiteral("a special file");
    return QStringLiteral("%1 is %2, not a lock file").arg(lockFilePath, what);
}

// The program file a process runs, by its /proc link ("(deleted)" dropped: an updated program is
// still the same program); empty when it cannot be read (gone, or another user's process).
QString ProgramOf(const QString& procExe) {
    QString target = QFileInfo(procExe).symLinkTarget();
    target.remove(QStringLiteral(" (deleted)"));
    return QFileInfo(target).fileName();
}

// True when `pid` is a live process running the same program as this one.
bool IsLiveCopyOfThisProgram(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) {
        return false;
    }
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) {
        return false;
    }
    const QString mine = ProgramOf(QStringLiteral("/proc/self/exe"));
    const QString theirs = ProgramOf(QStringLiteral("/proc/%1/exe").arg(pid));
    return !theirs.isEmpty() && theirs == mine;
}

// The lock file's holder as its first line names it; nothing when the content is not a lock
// (empty, garbled, too long).
std::optional<qint64> HolderOf(const QString& lockFilePath) {
    QFile file(lockFilePath);
    if (!QFileInfo(lockFilePath).isFile() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray firstLine = file.readLine(32).trimmed();
    bool ok = false;
    const qint64 pid = firstLine.toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return pid;
}

// A lock whose holder is not a live copy of Vorkel on this machine is stale, whatever the file
// holds. A copy that is starting this very moment has made its file but may not have written
// it yet: a file without a holder is looked at again after a short while before it counts as
// stale (and a live holder also keeps it with a file lock, which removal respects).
bool IsStale(QLockFile& lock, const QString& lockFilePath) {
    for (int look = 0; look < 2; ++look) {
        if (const auto pid = HolderOf(lockFilePath)) {
            qint64 ignoredPid = 0;
            QString hostname;
            QString appname;
            if (lock.getLockInfo(&ignoredPid, &hostname, &appname) && !hostname.isEmpty() &&
                hostname != QSysInfo::machineHostName()) {
                return false;  // another machine's copy: nothing here can tell whether it runs
            }
            return !IsLiveCopyOfThisProgram(*pid);
        }
        if (look == 0) {
            QThread::msleep(50);
        }
    }
    return true;
}

}  // namespace

QString DefaultLockFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        return runtime;
    }
    const QString temp =
        QDir::tempPath() + QStringLiteral("/vorkel-") + QString::number(::getuid());
    if (ClaimPrivateFolder(temp)) {
        return temp;
    }
    // Made first by someone else, or not a folder: the user's cache folder, which others cannot
    // reach (acquire() checks it and says why when it is not private).
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache)) {
        cache = QDir::homePath() + QStringLiteral("/.cache");
    }
    QDir().mkpath(cache);
    const QString folder = cache + QStringLiteral("/vorkel");
    ClaimPrivateFolder(folder);
    return folder;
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
    error_ = ClearLockPlace(lockFolder_, lockFilePath_);
    if (!error_.isEmpty()) {
        return Status::Failed;
    }
    if (lock_.tryLock(0)) {
        return Status::Acquired;
    }
    if (lock_.error() == QLockFile::LockFailedError && IsStale(lock_, lockFilePath_) &&
        lock_.removeStaleLockFile() && lock_.tryLock(0)) {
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
