/*
 * Works out this user's data folder under the documents folder and creates it on demand.
 */
#include "core/desktop/data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vorkel::desktop {

QString DocumentsFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) {
        // Used when Qt reports no documents location; cleanPath then drops doubled and trailing
        // slashes.
        documents = QDir::homePath() + QStringLiteral("/Documents");
    }
    return QDir::cleanPath(documents);
}

QString DataFolderPathFor(const QString& documentsFolder) {
    QString base = documentsFolder;
    // Example: "/home/u/Documents" and "/home/u/Documents/" both give "/home/u/Documents/Vorkel
    // folder for pictures list/".
    if (!base.endsWith(QLatin1Char('/'))) {
        base += QLatin1Char('/');
    }
    return base + QStringLiteral("Vorkel folder for pictures list/");
}

QString DataFolderPath() {
    return DataFolderPathFor(DocumentsFolder());
}

IoResult CreateDataFolder(const QString& dataFolderPath) {
    // The isDir check makes success mean that a folder is really there.
    if (QDir().mkpath(dataFolderPath) && QFileInfo(dataFolderPath).isDir()) {
        return IoResult::Success();
    }
    return IoResult::Failure(QStringLiteral("Cannot create folder %1").arg(dataFolderPath));
}

}  // namespace vorkel::desktop
