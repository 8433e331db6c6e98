#pragma once

#include <QString>
#include <QStringList>

#include "core/editing/edit_result.h"
#include "core/ini/ini_store.h"

// Taking content out of the catalogue. Files and folders on disk are never touched. Each works on
// the store only; the caller saves it.
namespace vorkel::editing {

// Deletes the two keys of each picture record named by its id from a Listed category. Ids that
// are already gone are passed over.
EditResult RemovePictures(ini::IniStore& store, const QString& category,
                          const QStringList& pictureIds);

// Deletes each folder reference of a Monitoring category and erases its folder section.
EditResult RemoveFolders(ini::IniStore& store, const QString& category,
                         const QStringList& folderIds);

// The row that becomes current after `removed` leaves a list shown in the order `rows`: the row
// below it, else the row above it; empty when it was the only row (or is not in the list).
QString NeighbourAfterRemoval(const QStringList& rows, const QString& removed);

// Erases the category (and, for a Monitoring category, every folder section it refers to). The
// result's category is the neighbour in `rowsInListOrder` (see NeighbourAfterRemoval), empty when
// none is left.
EditResult DeleteCategory(ini::IniStore& store, const QString& category,
                          const QStringList& rowsInListOrder);

}  // namespace vorkel::editing
