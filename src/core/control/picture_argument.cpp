#include "core/control/picture_argument.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace vorkel::control {

IoResult CheckPictureArgument(const QString& path) {
    if (path.isEmpty()) {
        return IoResult::Failure(QStringLiteral("No picture file was given"));
    }
    if (!path.startsWith(u'/')) {
        return IoResult::Failure(QStringLiteral("%1 is not an absolute path").arg(path));
    }
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    if (::stat(encoded.constData(), &info) != 0) {
        return IoResult::Failure(
            QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (S_ISDIR(info.st_mode)) {
        return IoResult::Failure(QStringLiteral("%1 is a folder, not a picture file").arg(path));
    }
    if (!S_ISREG(info.st_mode)) {
        return IoResult::Failure(
            QStringLiteral("%1 is not a regular file (a pipe, device or socket)").arg(path));
    }
    if (::access(encoded.constData(), R_OK) != 0) {
        return IoResult::Failure(
            QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return IoResult::Success();
}

}  // namespace vorkel::control
