#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

#include "core/common/io_result.h"

namespace vorkel {

// Writes a file so that readers only ever see the old file or the whole new one. The bytes go to
// a temporary file in the target's folder (created with its parents first); Commit() renames it
// over the target only after every write, the sync to disk and the close have succeeded. On any
// failure the temporary file is removed, the old file is untouched and the result carries the
// system's reason ("No space left on device"). An existing target keeps its permissions; a
// symbolic link is kept and the file it points to is replaced.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(QString path);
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

    QString path_;        // the file the caller named
    QString targetPath_;  // where the bytes end up (the link's target for a symbolic link)
    QByteArray tempPath_;
    int fd_ = -1;
    int error_ = 0;  // errno of the first failed step
    QString failedStep_;
};

// Writes data through AtomicFileWriter in one call.
[[nodiscard]] IoResult WriteFileAtomically(const QString& path, const QByteArray& data);

}  // namespace vorkel
