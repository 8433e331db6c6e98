#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "core/common/io_result.h"

namespace vorkel::history {

// What reading one of the files of what was shown (history.tsv, excluded.tsv) came to.
struct MemoryFileRead {
    QString sentence;         // for the user; empty when the file read or was absent
    bool leaveAlone = false;  // not read and no copy kept: a save must not replace it
};

// Reads the file at `path`, at most `largest` bytes, and hands its text to `parse`, which takes
// what it holds and says why it does not read (empty when it did). A missing file is nothing to
// read. A file that does not read is kept beside itself (KeepCopy: "<name>.bak") and the caller
// starts empty; a folder, a pipe or a device is never opened (a pipe would hold the start) and is
// left alone, and so is a file of which no copy could be kept. `what` names the file for the user
// ("The history of the wallpapers shown"), `subject` what starts empty ("history").
MemoryFileRead ReadMemoryFile(const QString& path, const QString& what, const QString& subject,
                              qint64 largest,
                              const std::function<QString(const QByteArray&)>& parse);

// Writes `text` as the file at `path`, atomically; refused, the file left as it is, when
// `leaveAlone` (ReadMemoryFile could neither read it nor keep a copy of it).
[[nodiscard]] IoResult WriteMemoryFile(const QString& path, bool leaveAlone,
                                       const QByteArray& text);

}  // namespace vorkel::history
