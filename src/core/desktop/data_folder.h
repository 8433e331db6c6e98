#pragma once

#include <QString>

#include "core/common/io_result.h"

namespace vorkel::desktop {

// The user's documents folder from the XDG user dirs, without a trailing "/". When no documents
// folder can be found, the home folder's "Documents".
QString DocumentsFolder();

// `documentsFolder` + "/Vorkel folder for pictures list/" (always ends with "/").
QString DataFolderPathFor(const QString& documentsFolder);

// The data folder of this user: DataFolderPathFor(DocumentsFolder()).
QString DataFolderPath();

// Creates `dataFolderPath` with all missing parents; ok when it exists already.
IoResult CreateDataFolder(const QString& dataFolderPath);

}  // namespace vorkel::desktop
