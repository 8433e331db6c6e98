#pragma once

#include <optional>

#include <QString>

#include "core/common/io_result.h"
#include "core/ini/ini_store.h"

namespace vorkel::catalogue {

// Why the catalogue loaded from `path` into `store` does not read as a catalogue, or nothing
// when it does. An empty or missing file reads as an empty catalogue, and any file with at least
// one section reads; a file holding zero bytes (binary data, UTF-16 without its byte-order mark)
// or content without any section (another program's file) does not: the program says so at
// start-up and keeps a copy before a save replaces it.
std::optional<QString> CatalogueUnreadable(const ini::IniStore& store, const QString& path);

// Copies the file at `path` to "<path>.bak" beside it, atomically. An older copy of other
// content is never replaced: the copy then goes to "<path>.<n>.bak", the first n free. On
// success `copyPath` (when given) holds where the copy is.
IoResult KeepBackupCopy(const QString& path, QString* copyPath = nullptr);

}  // namespace vorkel::catalogue
