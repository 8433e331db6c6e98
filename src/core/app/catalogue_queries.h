#pragma once

#include <QString>
#include <QStringList>

#include "core/catalogue/category_view.h"
#include "core/catalogue/records.h"
#include "core/common/io_result.h"
#include "core/editing/edit_result.h"

// What the session answers about the catalogue and gives back from an edit: the value types the
// window meets, named here so that it reaches the catalogue through the session only.
namespace vorkel::app {

using CategorySummary = catalogue::CategorySummary;
using CategoryView = catalogue::CategoryView;
using PictureRow = catalogue::PictureRow;
using ShownPicture = catalogue::ShownPicture;
using PictureSink = catalogue::PictureSink;
using FolderRow = catalogue::FolderRow;
using catalogue::kListed;
using catalogue::kMonitoring;
using catalogue::TruncatedKilobytes;

// An edit run through the session: what it did and whether the catalogue (and the folder
// counter, when it took folder ids) was saved.
struct AppliedEdit {
    editing::EditResult edit;
    IoResult saved;
};

// A rename run through the session: refused (`outcome` says why; nothing changed) or done, with
// the name taken and whether the catalogue was saved.
struct AppliedRename {
    IoResult outcome;
    QString newName;  // the old name when nothing changed or the rename was refused
    IoResult saved;
};

// What changed in the catalogue, for every listener (the window and any other door).
struct CatalogueChange {
    // The categories written, made, renamed or erased (by their names before and after).
    QStringList categories;
    // The category to show afterwards; empty when none is (or after another program's edit).
    QString current;
    // Another program changed the file and it was read again: anything may have changed.
    bool wholeFile = false;
};

}  // namespace vorkel::app
