#pragma once

#include <QByteArray>
#include <QString>

#include "core/common/io_result.h"

namespace vorkel {

// Writes data to a temporary file in the target's folder and renames it over the target, so a
// crash never leaves half a file. The folder is created with its parents first. On failure the
// old file is untouched.
IoResult WriteFileAtomically(const QString& path, const QByteArray& data);

}  // namespace vorkel
