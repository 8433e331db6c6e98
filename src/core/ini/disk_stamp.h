#pragma once

// The identity of a data file on disk (device, inode, size, modification time): what tells that
// another program replaced or rewrote it, without reading it.

#include <QString>

#include "core/ini/ini_store.h"

namespace vorkel::ini::internal {

// Of the file open as `fd`; a stamp that does not exist when fstat fails.
IniStore::DiskStamp StampOfOpenFile(int fd);
// Of the file at `path`, a symbolic link followed; one that does not exist when there is none.
IniStore::DiskStamp StampOfPath(const QString& path);

}  // namespace vorkel::ini::internal
