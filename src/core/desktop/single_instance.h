#pragma once

#include <QLockFile>
#include <QString>

namespace vorkel::desktop {

// The folder that holds the single-instance lock: $XDG_RUNTIME_DIR, or, when that is unset, a
// private folder of this user (mode 0700) in the temporary folder, made or claimed here; when
// that one is someone else's or not a folder, "vorkel" in the user's cache folder.
QString DefaultLockFolder();

// One running copy per user: a lock file "Vorkel Main Task.lock" that the first copy holds for
// its whole run. A copy that crashed leaves a stale file, which the next copy takes over (the
// holder's process id is stored in it). A lock is stale whenever its holder is not a live process
// running this program: dead, another program under a reused id, or a file that names no holder
// (empty or garbled).
class SingleInstance {
  public:
    enum class Status { Acquired, AnotherCopyRuns, Failed };

    explicit SingleInstance(const QString& lockFolder = DefaultLockFolder());

    // Takes the lock. Acquired: this copy is the one; AnotherCopyRuns: a live copy holds it;
    // Failed: the lock could not be made (errorString() says why). What lies in the lock's place
    // and is not a regular file is removed when the folder is this user's alone, else Failed;
    // it never blocks.
    Status acquire();
    // acquire() == Acquired.
    bool tryAcquire() { return acquire() == Status::Acquired; }

    QString lockFilePath() const { return lockFilePath_; }
    QString errorString() const { return error_; }

  private:
    QString lockFolder_;
    QString lockFilePath_;
    QString error_;
    QLockFile lock_;
};

}  // namespace vorkel::desktop
