#pragma once

#include <QStringList>

#include "core/ini/ini_store.h"

namespace vorkel::catalogue {

// The pictures a change may choose from, as full paths, whatever category is shown: sections in
// file order; for a category section its picture records' paths as stored, in key order; for a
// folder section the picture files now found in its folder, in listing order (the stored records
// are not used). Nothing is loaded and nothing is tested for existence; duplicates stay. A folder
// that cannot be listed adds nothing, and so does a folder section without a "directory name" (a
// hand-edited file): listing "/" is not what it meant. Files that a folder section could not
// record (see ScanFolder) are left out, so that the candidates match what the category shows.
QStringList CollectCandidates(const ini::IniStore& store);

// The first category, in file order, that offers `picturePath` as a candidate: a Listed category
// with a picture record of that path, or a Monitoring category watching the folder that holds
// it. Empty when none does (a picture set from outside the catalogue). Nothing is read from disk.
QString CategoryOfPicture(const ini::IniStore& store, const QString& picturePath);

}  // namespace vorkel::catalogue
