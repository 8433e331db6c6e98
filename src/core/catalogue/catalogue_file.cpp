#include "core/catalogue/catalogue_file.h"

#include <QFile>
#include <QFileInfo>

#include "core/common/atomic_file.h"

namespace vorkel::catalogue {

std::optional<QString> CatalogueUnreadable(const ini::IniStore& store, const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray content = file.readAll();
    // Blank lines alone are an empty catalogue.
    if (content.trimmed().isEmpty()) {
        return std::nullopt;
    }
    // Text never holds zero bytes (UTF-16 without its mark does).
    if (content.contains('\0')) {
        return QStringLiteral("it is not text");
    }
    if (store.ReadSections().isEmpty()) {
        return QStringLiteral("it holds no category or folder section");
    }
    return std::nullopt;
}

IoResult KeepBackupCopy(const QString& path, QString* copyPath) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return IoResult::Failure(
            QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    }
    const QByteArray content = file.readAll();
    QString copy = path + QStringLiteral(".bak");
    for (int n = 1; QFileInfo::exists(copy); ++n) {
        QFile older(copy);
        if (older.open(QIODevice::ReadOnly) && older.readAll() == content) {
            break;  // already kept
        }
        copy = path + QStringLiteral(".%1.bak").arg(n);
    }
    if (IoResult written = WriteFileAtomically(copy, content); !written) {
        return written;
    }
    if (copyPath != nullptr) {
        *copyPath = copy;
    }
    return IoResult::Success();
}

}  // namespace vorkel::catalogue
