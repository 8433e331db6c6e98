#include "core/editing/type_switch.h"

#include <QDir>

#include "core/catalogue/folder_scan.h"
#include "core/catalogue/records.h"
#include "core/editing/folder_steps.h"

namespace vorkel::editing {

using namespace catalogue;

EditResult SwitchToMonitoring(ini::IniStore& store, const QString& category, int& nextFolderId,
                              const ScanContext& context) {
    EditResult result;
    ChangeLog log(store);
    const QString section = CategorySectionName(category);
    QStringList folders;
    if (CategoryTypeOf(store, section) == kListed) {
        CollectListedFolders(store, category, folders);
    }
    for (QString& folder : folders) {
        folder = QDir::cleanPath(folder);
        if (const QString why = ini::IniStore::CheckValue(folder); !why.isEmpty()) {
            result.result = IoResult::Failure(why);
            steps::Conclude(store, category, log, result);
            return result;
        }
    }
    if (folders.isEmpty()) {
        // Nothing to monitor: said, so that a "Yes" is never met by silence.
        if (store.SectionExists(section) && CategoryTypeOf(store, section) == kListed) {
            result.result = IoResult::Failure(
                QStringLiteral("The category \"%1\" holds no pictures, so there is no folder of "
                               "theirs to monitor: it stays Listed. \"Add Folder into current "
                               "Category\" gives it a folder to monitor.")
                    .arg(category));
        }
        steps::Conclude(store, category, log, result);
        return result;
    }
    // New records first: the folder sections, under ids not taken yet.
    int batchIndex = 0;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const int id = nextFolderId + static_cast<int>(i);
        log.Touch(FolderSectionName(id));
        const ScanOutcome outcome =
            ScanIntoFolderSection(store, id, folders[i], batchIndex, context);
        batchIndex = outcome.nextIndex;
        result.skippedNames += outcome.skippedNames;
        if (outcome.stopped) {
            RestoreSections(store, log.Take());
            result.stopped = true;
            steps::Conclude(store, category, log, result);
            return result;
        }
    }
    // Then the category section anew, the old picture records going with it.
    log.Touch(section);
    store.EraseSection(section);
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const int id = nextFolderId + static_cast<int>(i);
        static_cast<void>(store.WriteString(section, FolderReferenceKey(id), QString::number(id)));
    }
    static_cast<void>(WriteSectionSummary(store, section, 0, 0, kMonitoring));
    nextFolderId += static_cast<int>(folders.size());
    result.folderIdsTaken = true;
    steps::Conclude(store, category, log, result);
    return result;
}

EditResult SwitchToListed(ini::IniStore& store, const QString& category,
                          const ScanContext& context) {
    EditResult result;
    ChangeLog log(store);
    const QString section = CategorySectionName(category);
    if (!store.SectionExists(section) || CategoryTypeOf(store, section) == kListed) {
        steps::Conclude(store, category, log, result);
        return result;
    }
    const QStringList ids = FolderReferenceIds(store, category);
    // New records first, into a scratch store: the category keeps its folders until all is read.
    ini::IniStore scratch;
    int batchIndex = 0;
    qint64 amount = 0;
    qint64 kilobytes = 0;
    for (const QString& id : ids) {
        const QString folder = id.isEmpty() ? QString() : FolderPath(store, id);
        if (folder.isEmpty()) {
            continue;
        }
        const ScanOutcome outcome = ScanFolder(scratch, section, folder, batchIndex, context);
        batchIndex = outcome.nextIndex;
        amount += outcome.recorded;
        kilobytes += outcome.kilobytes;
        result.skippedNames += outcome.skippedNames;
        if (outcome.stopped) {
            result.stopped = true;
            steps::Conclude(store, category, log, result);
            return result;
        }
    }
    log.Touch(section);
    for (const QString& id : ids) {
        if (!id.isEmpty()) {
            log.Touch(FolderSectionName(id));
        }
    }
    store.EraseSection(section);
    for (const auto& [key, value] : scratch.ReadSectionEntries(section)) {
        if (key != kSummaryKey) {
            static_cast<void>(store.WriteString(section, key, value));
        }
    }
    static_cast<void>(WriteSectionSummary(store, section, amount, kilobytes, kListed));
    // The old records last.
    for (const QString& id : ids) {
        if (!id.isEmpty()) {
            store.EraseSection(FolderSectionName(id));
        }
    }
    steps::Conclude(store, category, log, result);
    return result;
}

}  // namespace vorkel::editing
