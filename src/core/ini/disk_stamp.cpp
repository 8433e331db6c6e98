/*
 * Fills a DiskStamp from stat or fstat; when the call fails, the result is the default stamp,
 * whose exists is false. stat follows a symbolic link and gets the path in the local 8-bit file
 * name encoding.
 */
#include "core/ini/disk_stamp.h"

#include <QFile>

#include <sys/stat.h>

namespace vorkel::ini::internal {
namespace {

IniStore::DiskStamp FromStat(const struct stat& info) {
    IniStore::DiskStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::int64_t>(info.st_size);
    // Seconds and nanoseconds are joined so that two writes in one second can still differ.
    stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                       static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return stamp;
}

}  // namespace

IniStore::DiskStamp StampOfOpenFile(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? FromStat(info) : IniStore::DiskStamp{};
}

IniStore::DiskStamp StampOfPath(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? FromStat(info)
                                                                   : IniStore::DiskStamp{};
}

}  // namespace vorkel::ini::internal
