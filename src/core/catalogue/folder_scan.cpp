#include "core/catalogue/folder_scan.h"

#include <QDir>
#include <QSet>

#include "core/catalogue/directory_listing.h"
#include "core/catalogue/picture_record.h"
#include "core/catalogue/records.h"

namespace vorkel::catalogue {

namespace {

bool Storable(const QString& value) {
    return ini::IniStore::CheckValue(value).isEmpty();
}

}  // namespace

ScanOutcome ScanFolder(ini::IniStore& store, const QString& section, const QString& folderPath,
                       int startIndex, const ScanContext& context) {
    ScanOutcome outcome;
    outcome.nextIndex = startIndex;
    const QString sectionName = SectionName(section);
    const bool intoFolderSection = sectionName.startsWith(kFolderSectionPrefix);
    const PictureListing listing = ListPictureFiles(folderPath);
    ProgressScope bar(context.progress, listing.entryCount);
    // The entries that are not pictures ("." and ".." among them) are passed over at once.
    bar.Advance(listing.entryCount - static_cast<qint64>(listing.pictures.size()));
    for (const PictureFileEntry& entry : listing.pictures) {
        if (context.stopRequested && context.stopRequested()) {
            outcome.stopped = true;
            break;
        }
        bar.Advance();
        const QString path = JoinPath(folderPath, entry.name);
        const QString value = intoFolderSection ? entry.name : path;
        if (!Storable(value)) {
            outcome.skippedNames.append(entry.name);
            continue;
        }
        const std::optional<QSize> size = context.measure(path);
        if (!size) {
            continue;
        }
        if (const WrittenRecord written = WritePictureRecord(store, sectionName, outcome.nextIndex,
                                                             value, *size, entry.size, context)) {
            outcome.nextIndex = written.number;
            ++outcome.recorded;
            outcome.kilobytes += RoundedKilobytes(entry.size);
        }
    }
    WriteSectionSummary(store, sectionName, 0, 0, 0);
    return outcome;
}

bool IsFolderUnchanged(const ini::IniStore& store, const QString& section,
                       const QString& folderPath) {
    const QString sectionName = SectionName(section);
    qint64 count = 0;
    qint64 kilobytes = 0;
    QSet<QString> names;
    for (const PictureFileEntry& entry : ListPictureFiles(folderPath).pictures) {
        // Only what a scan could record counts.
        if (!Storable(entry.name)) {
            continue;
        }
        ++count;
        kilobytes += RoundedKilobytes(entry.size);
        names.insert(entry.name);
    }
    if (QString::number(count) != ReadSummaryAmount(store, sectionName) ||
        QString::number(kilobytes) + u'K' != ReadSummarySize(store, sectionName)) {
        return false;
    }
    for (const auto& [key, value] : store.ReadSectionEntries(sectionName)) {
        if (key.startsWith(kFileKeyPrefix) && !names.contains(value)) {
            return false;
        }
    }
    return true;
}

ScanOutcome AddFolderReference(ini::IniStore& store, const QString& category,
                               const QString& folderPath, int startIndex, int& nextFolderId,
                               const ScanContext& context) {
    const QString path = QDir::cleanPath(folderPath);
    const QString categorySection = SectionName(category);
    QString refused =
        path.isEmpty() ? QStringLiteral("No folder was given") : ini::IniStore::CheckValue(path);
    if (refused.isEmpty()) {
        refused = ini::IniStore::CheckSectionName(categorySection);
    }
    if (!refused.isEmpty()) {
        ScanOutcome outcome;
        outcome.nextIndex = startIndex;
        outcome.result = IoResult::Failure(refused);
        return outcome;
    }
    const int id = nextFolderId;
    store.WriteString(categorySection, FolderReferenceKey(id), QString::number(id));
    ScanOutcome outcome = ScanIntoFolderSection(store, id, path, startIndex, context);
    ++nextFolderId;
    return outcome;
}

ScanOutcome ScanIntoFolderSection(ini::IniStore& store, int folderId, const QString& folderPath,
                                  int startIndex, const ScanContext& context) {
    const QString folderSection = FolderSectionName(folderId);
    ScanOutcome outcome = ScanFolder(store, folderSection, folderPath, startIndex, context);
    WriteSectionSummary(store, folderSection, outcome.recorded, outcome.kilobytes, 0);
    store.WriteString(folderSection, kFolderNameKey, folderPath);
    return outcome;
}

}  // namespace vorkel::catalogue
