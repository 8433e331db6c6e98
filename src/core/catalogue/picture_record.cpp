/*
 * Writes one picture record into the store: a file entry and a description entry under an id that
 * no key of the section already uses.
 */
#include "core/catalogue/picture_record.h"

#include "core/catalogue/records.h"
#include "core/ini/date_time_text.h"

namespace vorkel::catalogue {

WrittenRecord WritePictureRecord(ini::IniStore& store, const QString& section, int batchIndex,
                                 const QString& value, QSize pixelSize, qint64 bytes,
                                 const ScanContext& context) {
    // The value is checked before anything is written, so a refused value leaves no half record
    // behind.
    if (const QString why = ini::IniStore::CheckValue(value); !why.isEmpty()) {
        return {IoResult::Failure(why), 0};
    }
    const QString sectionName = SectionName(section);
    // One time text serves both the id and the description, so the two always agree.
    const QString dateTime = DateTimeText(context.now(), context.locale);
    int number = batchIndex + 1;
    QString id = PictureId(dateTime, number);
    // An equal id would replace the older record in place: take the next free number.
    while (store.ValueExists(sectionName, FileKey(id)) ||
           store.ValueExists(sectionName, DescriptionKey(id))) {
        id = PictureId(dateTime, ++number);
    }
    // When the file entry cannot be written, the description is skipped, and the number reached so
    // far is still returned.
    if (IoResult written = store.WriteString(sectionName, FileKey(id), value); !written) {
        return {written, number};
    }
    return {store.WriteString(
                sectionName, DescriptionKey(id),
                PictureDescription(pixelSize.width(), pixelSize.height(), bytes, dateTime)),
            number};
}

}  // namespace vorkel::catalogue
