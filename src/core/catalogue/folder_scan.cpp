#include "core/catalogue/folder_scan.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "core/catalogue/directory_listing.h"
#include "core/catalogue/picture_record.h"
#include "core/catalogue/records.h"

namespace vorkel::catalogue {

namespace {

bool Storable(const QString& value) {
    return ini::IniStore::CheckValue(value).isEmpty();
}

// A picture file that did not load, as a folder section remembers it: "unloadable N" =
// "<bytes> <name>".
const QString kUnloadableKeyPrefix = QStringLiteral("unloadable ");

QString UnloadableValue(const PictureFileEntry& entry) {
    return QString::number(entry.size) + u' ' + entry.name;
}

// The files the section remembers as not loading, as their values.
QSet<QString> UnloadableValues(const ini::IniStore& store, const QString& sectionName) {
    QSet<QString> values;
    for (const auto& [key, value] : store.ReadSectionEntries(sectionName)) {
        if (key.startsWith(kUnloadableKeyPrefix)) {
            values.insert(value);
        }
    }
    return values;
}

// A record of the section before a rescan.
struct KeptRecord {
    QString id;
    QString description;
};

// The section's records by file name (the first record of a name), with their descriptions.
QHash<QString, KeptRecord> RecordsByName(const ini::IniStore& store, const QString& sectionName) {
    QHash<QString, KeptRecord> records;
    for (const auto& [key, value] : store.ReadSectionEntries(sectionName)) {
        if (key.startsWith(kFileKeyPrefix) && !records.contains(value)) {
            const QString id = key.mid(kFileKeyPrefix.size());
            records.insert(value, {id, store.ReadString(sectionName, DescriptionKey(id))});
        }
    }
    return records;
}

ScanOutcome Scan(ini::IniStore& store, const QString& sectionName, const QString& folderPath,
                 const PictureListing& listing, int startIndex,
                 const QHash<QString, KeptRecord>& previous, const ScanContext& context) {
    ScanOutcome outcome;
    outcome.nextIndex = startIndex;
    outcome.unreachable = listing.unreachable;
    outcome.skippedNames = listing.leftOut;
    const bool intoFolderSection = sectionName.startsWith(kFolderSectionPrefix);
    int unloadable = 0;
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
        if (const QString refused = ini::IniStore::CheckValue(value); !refused.isEmpty()) {
            outcome.skippedNames.append(entry.name + QStringLiteral(": ") + refused);
            continue;
        }
        // A file that did not change keeps its record, and with it its date of addition.
        if (const auto kept = previous.constFind(value);
            kept != previous.cend() &&
            ParsePictureDescription(kept->description).size == QString::number(entry.size)) {
            // Keys of the store's own records: written back as they were read.
            (void)store.WriteString(sectionName, FileKey(kept->id), value);
            (void)store.WriteString(sectionName, DescriptionKey(kept->id), kept->description);
            continue;
        }
        const imaging::PictureResult<QSize> size = context.measure(path);
        if (!size) {
            outcome.skippedNames.append(entry.name + QStringLiteral(": ") + size.error().text());
            // Remembered, so that the folder does not count as changed while the file stays so.
            if (intoFolderSection && QFileInfo::exists(path)) {
                // A fixed key with a number, in the section being scanned: always storable.
                (void)store.WriteString(sectionName,
                                        kUnloadableKeyPrefix + QString::number(++unloadable),
                                        UnloadableValue(entry));
            }
            continue;
        }
        if (const WrittenRecord written = WritePictureRecord(store, sectionName, outcome.nextIndex,
                                                             value, *size, entry.size, context)) {
            outcome.nextIndex = written.number;
            ++outcome.recorded;
            outcome.kilobytes += RoundedKilobytes(entry.size);
        }
    }
    (void)WriteSectionSummary(store, sectionName, 0, 0, 0);  // the section scanned into
    return outcome;
}

}  // namespace

ScanOutcome ScanFolder(ini::IniStore& store, const QString& section, const QString& folderPath,
                       int startIndex, const ScanContext& context) {
    return Scan(store, SectionName(section), folderPath, ListPictureFiles(folderPath), startIndex,
                {}, context);
}

ScanOutcome RescanFolder(ini::IniStore& store, const QString& section, const QString& folderPath,
                         const ScanContext& context) {
    const QString sectionName = SectionName(section);
    const PictureListing listing = ListPictureFiles(folderPath);
    if (!listing.unreachable.isEmpty()) {
        // What the section records stays, dates of addition and ids with it, until it is back.
        ScanOutcome outcome;
        outcome.unreachable = listing.unreachable;
        return outcome;
    }
    const QHash<QString, KeptRecord> previous = RecordsByName(store, sectionName);
    // New records are numbered after every kept one, so that a new id never meets a kept id
    // made in the same second.
    int startIndex = 0;
    for (const KeptRecord& record : previous) {
        if (const auto id = ParsePictureId(record.id)) {
            startIndex = std::max(startIndex, id->number);
        }
    }
    store.EraseSection(sectionName);
    ScanOutcome outcome =
        Scan(store, sectionName, folderPath, listing, startIndex, previous, context);
    (void)store.WriteString(sectionName, kFolderNameKey, folderPath);  // a fixed key
    return outcome;
}

FolderState CompareFolder(const ini::IniStore& store, const QString& section,
                          const QString& folderPath) {
    const QString sectionName = SectionName(section);
    const PictureListing listing = ListPictureFiles(folderPath);
    if (!listing.unreachable.isEmpty()) {
        return FolderState::Unreachable;
    }
    qint64 count = 0;
    qint64 kilobytes = 0;
    QSet<QString> names;
    const QSet<QString> unloadable = UnloadableValues(store, sectionName);
    for (const PictureFileEntry& entry : listing.pictures) {
        // Only what a scan could record counts: not what cannot be stored, nor a file known not
        // to load that is still as it was.
        if (!Storable(entry.name) || unloadable.contains(UnloadableValue(entry))) {
            continue;
        }
        ++count;
        kilobytes += RoundedKilobytes(entry.size);
        names.insert(entry.name);
    }
    if (QString::number(count) != ReadSummaryAmount(store, sectionName) ||
        QString::number(kilobytes) + u'K' != ReadSummarySize(store, sectionName)) {
        return FolderState::Changed;
    }
    for (const auto& [key, value] : store.ReadSectionEntries(sectionName)) {
        if (key.startsWith(kFileKeyPrefix) && !names.contains(value)) {
            return FolderState::Changed;
        }
    }
    return FolderState::Unchanged;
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
    (void)store.WriteString(categorySection, FolderReferenceKey(id), QString::number(id));
    ScanOutcome outcome = ScanIntoFolderSection(store, id, path, startIndex, context);
    ++nextFolderId;
    return outcome;
}

ScanOutcome ScanIntoFolderSection(ini::IniStore& store, int folderId, const QString& folderPath,
                                  int startIndex, const ScanContext& context) {
    const QString folderSection = FolderSectionName(folderId);
    ScanOutcome outcome = ScanFolder(store, folderSection, folderPath, startIndex, context);
    // The folder section's name is made here from a number: always storable.
    (void)WriteSectionSummary(store, folderSection, outcome.recorded, outcome.kilobytes, 0);
    (void)store.WriteString(folderSection, kFolderNameKey, folderPath);
    return outcome;
}

}  // namespace vorkel::catalogue
