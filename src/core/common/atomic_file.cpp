#include "core/common/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace vorkel {

IoResult WriteFileAtomically(const QString& path, const QByteArray& data) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return IoResult::Failure(QStringLiteral("Cannot create folder %1").arg(folder));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return IoResult::Failure(
            QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    }
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return IoResult::Failure(QStringLiteral("Cannot write %1: %2").arg(path, reason));
    }
    if (!file.commit()) {
        return IoResult::Failure(
            QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()));
    }
    return IoResult::Success();
}

}  // namespace vorkel
