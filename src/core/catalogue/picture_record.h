#pragma once

#include <QSize>
#include <QString>

#include "core/catalogue/scan_context.h"
#include "core/common/io_result.h"
#include "core/ini/ini_store.h"

namespace vorkel::catalogue {

// What WritePictureRecord did.
struct WrittenRecord {
    IoResult result;
    // The number that ends the picture id: batchIndex + 1, or the next free number after it.
    int number = 0;
    explicit operator bool() const { return result.ok; }
};

// Writes one picture record into `section` (a full section name or a bare category name): the
// time is taken once from the context and formatted as the date-time text; the picture id is that
// text, a blank and batchIndex + 1; "file " + id holds `value` (the full path in a category
// section, the bare file name in a folder section) and "desc " + id right after it the
// description of `pixelSize` and `bytes`. When the section already holds a record with that id
// (two batches within one second), the next free number is taken instead, so no record is ever
// replaced. Nothing is saved. A value that cannot be stored is refused with the reason and
// nothing is written.
WrittenRecord WritePictureRecord(ini::IniStore& store, const QString& section, int batchIndex,
                                 const QString& value, QSize pixelSize, qint64 bytes,
                                 const ScanContext& context);

}  // namespace vorkel::catalogue
