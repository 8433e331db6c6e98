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
// start-up and keeps a copy (KeepCopy) before a save replaces it.
std::optional<QString> CatalogueUnreadable(const ini::IniStore& store, const QString& path);

}  // namespace vorkel::catalogue
