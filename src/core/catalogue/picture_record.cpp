#include "core/catalogue/picture_record.h"

#include "core/catalogue/records.h"
#include "core/ini/date_time_text.h"

namespace vorkel::catalogue {

IoResult WritePictureRecord(ini::IniStore& store, const QString& section, int batchIndex,
                            const QString& value, QSize pixelSize, qint64 bytes,
                            const ScanContext& context) {
    if (const QString why = ini::IniStore::CheckValue(value); !why.isEmpty()) {
        return IoResult::Failure(why);
    }
    const QString sectionName = SectionName(section);
    const QString dateTime = DateTimeText(context.now(), context.locale);
    const QString id = PictureId(dateTime, batchIndex + 1);
    if (IoResult written = store.WriteString(sectionName, FileKey(id), value); !written) {
        return written;
    }
    return store.WriteString(
        sectionName, DescriptionKey(id),
        PictureDescription(pixelSize.width(), pixelSize.height(), bytes, dateTime));
}

}  // namespace vorkel::catalogue
