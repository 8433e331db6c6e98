#pragma once

#include <QString>

#include "core/common/io_result.h"

namespace vorkel {

// Keeps a copy of the file at `path` beside it, atomically, before something replaces it:
// "<path>.bak", or with a label "<path>.<label>.bak" ("main.wpi.outside.bak"). An older copy of
// other content is never replaced: the copy then goes to "<path>[.<label>].<n>.bak", the first n
// free; a copy of the same content is not made twice. On success `copyPath` (when given) holds
// where the copy is.
[[nodiscard]] IoResult KeepCopy(const QString& path, const QString& label = {},
                                QString* copyPath = nullptr);

}  // namespace vorkel
