/*
 * Copies a file beside itself by reading it whole, choosing a backup name and writing the bytes
 * there through WriteFileAtomically.
 */
#include "core/common/kept_copy.h"

#include <QFile>
#include <QFileInfo>

#include "core/common/atomic_file.h"

namespace vorkel {

IoResult KeepCopy(const QString& path, const QString& label, QString* copyPath) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return IoResult::Failure(
            QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    }
    const QByteArray content = file.readAll();
    const QString stem = label.isEmpty() ? path : path + u'.' + label;
    QString copy = stem + QStringLiteral(".bak");
    // Stops at the first name that is free or holds identical bytes: with main.bak of other
    // content and main.1.bak absent, the copy goes to main.1.bak.
    for (int n = 1; QFileInfo::exists(copy); ++n) {
        QFile older(copy);
        if (older.open(QIODevice::ReadOnly) && older.readAll() == content) {
            break;  // already kept
        }
        copy = stem + QStringLiteral(".%1.bak").arg(n);
    }
    if (IoResult written = WriteFileAtomically(copy, content); !written) {
        return written;
    }
    if (copyPath != nullptr) {
        *copyPath = copy;
    }
    return IoResult::Success();
}

}  // namespace vorkel
