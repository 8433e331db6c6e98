#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

#include "core/common/io_result.h"

namespace vorkel {

// What a writer does with a target that exists and is not a regular file (a pipe, a device).
enum class NonRegularTarget {
    Refuse,        // a data file: refused with the reason
    WriteInPlace,  // a program's output: the bytes are written into it, nothing replaces it
};

// Writes a file so that readers only ever see the old file or the whole new one. The bytes go to
// an unnamed temporary file in the target's folder (O_TMPFILE; a named ".<name>.tmp-<hex>" file
// where the file system has none), the folder created with its parents first; Commit() gives it
// its name and renames it over the target only after every write, the sync to disk and the close
// have succeeded. A process killed while it writes thus leaves nothing behind (at most a named
// temporary file in the instant between naming and renaming; RemoveStaleTemporaryFiles clears
// those). On any failure the temporary file is removed, the old file is untouched and the result
// carries the system's reason ("No space left on device"). An existing target keeps its
// permissions; a symbolic link is kept and the file it points to is replaced. A target that is
// read-only (no write permission for this user, or no write bit at all: root too) is refused, not
// replaced. A folder is always refused; any other file that is not regular is refused or written
// in place, as `nonRegular` says.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(QString path, NonRegularTarget nonRegular = NonRegularTarget::Refuse);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the folder and the temporary file.
    [[nodiscard]] IoResult Open();
    // Appends bytes. After the first failure every later call does nothing and Commit() reports
    // that failure; so a caller may write many pieces and check once.
    void Write(const char* data, std::size_t size);
    void Write(const QByteArray& data) {
        Write(data.constData(), static_cast<std::size_t>(data.size()));
    }
    // Syncs, closes and renames over the target, or removes the temporary file and says why.
    [[nodiscard]] IoResult Commit();

  private:
    void Discard();
    // Opens the temporary file in `folder`: unnamed where the file system allows it.
    [[nodiscard]] bool OpenTemporary(const QString& folder);
    // Gives the unnamed temporary file a name in its folder; false with error_ set on failure.
    bool NameTemporary();

    QString path_;        // the file the caller named
    QString targetPath_;  // where the bytes end up (the link's target for a symbolic link)
    NonRegularTarget nonRegular_;
    QByteArray tempBase_;   // the temporary file's name up to its random suffix
    QByteArray tempPath_;   // the named temporary file; empty while unnamed
    bool unnamed_ = false;  // fd_ is an O_TMPFILE file that has no name yet
    bool inPlace_ = false;  // fd_ is the target itself (not a regular file)
    int fd_ = -1;
    int error_ = 0;  // errno of the first failed step
    QString failedStep_;
};

// Writes data through AtomicFileWriter in one call.
[[nodiscard]] IoResult WriteFileAtomically(const QString& path, const QByteArray& data);

// Removes the temporary files that writers in `folder` left behind when their process was killed
// between naming a temporary file and renaming it, or that a writer without O_TMPFILE left
// (".<name>.tmp-<hex>"). Only for a folder no live writer uses: the caller holds the program's
// single-instance lock. Returns how many were removed.
int RemoveStaleTemporaryFiles(const QString& folder);

}  // namespace vorkel
