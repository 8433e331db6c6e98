/*
 * Puts new categories, folders and pictures into the catalogue store without saving it. Each
 * public command makes its own ChangeLog and EditResult, runs one step and ends with
 * steps::Conclude. The steps NewCategoryFromFolder and FolderIntoCategory are shared with the
 * drop. They check the cleaned path first, touch every section in the log before it is written,
 * and fold the scan outcome into the caller's result. Each returns the batch index to carry into
 * the next folder. RecordPictureFile is the single path by which one file becomes a picture
 * record.
 */
#include "core/editing/adding.h"

#include <QDir>
#include <QFileInfo>

#include "core/catalogue/picture_file.h"
#include "core/catalogue/picture_record.h"
#include "core/catalogue/records.h"
#include "core/editing/folder_steps.h"

namespace vorkel::editing {

using namespace catalogue;

namespace {

// A refused folder path: the reason, or empty when the catalogue can hold it.
QString CheckFolderPath(const QString& path) {
    // An empty path gets its own reason; any other path is refused only by the store's value
    // check, so a path the ini file cannot hold fails before any section is touched.
    if (path.isEmpty()) {
        return QStringLiteral("No folder was given");
    }
    return ini::IniStore::CheckValue(path);
}

// Only the skipped names and the stop flag are merged; the outcome's own result is handled by the
// callers. The OR keeps a stop from an earlier step set.
void Fold(const ScanOutcome& outcome, EditResult& result) {
    result.skippedNames += outcome.skippedNames;
    result.stopped = result.stopped || outcome.stopped;
}

}  // namespace

namespace steps {

int NewCategoryFromFolder(ini::IniStore& store, const QString& folderPath, int batchIndex,
                          int& nextFolderId, const ScanContext& context, ChangeLog& log,
                          EditResult& result) {
    // Cleaning first makes the check, the derived name and the stored reference use the same form,
    // e.g. "/pics/holiday/" becomes "/pics/holiday".
    const QString path = QDir::cleanPath(folderPath);
    if (const QString why = CheckFolderPath(path); !why.isEmpty()) {
        result.result = IoResult::Failure(why);
        // On refusal the incoming batch index is returned unchanged, so a drop's numbering goes on
        // as if this folder had not been there.
        return batchIndex;
    }
    const QString name = CategoryNameForFolder(store, path);
    // A name that still exists after the unique-name rule means every candidate is taken; this is
    // refused before anything is logged.
    if (CategoryExists(store, name)) {
        result.result = IoResult::Failure(
            QStringLiteral("Every name for a category from \"%1\" is taken").arg(path));
        return batchIndex;
    }
    // Both sections are touched before AddFolderReference writes them, so the log holds their
    // prior state (normally absent) for undo.
    log.Touch(CategorySectionName(name));
    log.Touch(FolderSectionName(nextFolderId));
    const ScanOutcome outcome =
        AddFolderReference(store, name, path, batchIndex, nextFolderId, context);
    // Past this point the sections are already logged, so a failure here still lists them in
    // `changes`.
    if (!outcome.result) {
        result.result = outcome.result;
        return batchIndex;
    }
    static_cast<void>(WriteSectionSummary(store, name, 0, 0, kMonitoring));
    Fold(outcome, result);
    // Tells the caller that "directory_idfree" must be saved to follow nextFolderId.
    result.folderIdsTaken = true;
    result.category = name;
    return outcome.nextIndex;
}

int FolderIntoCategory(ini::IniStore& store, const QString& category, const QString& folderPath,
                       int batchIndex, int& nextFolderId, const ScanContext& context,
                       ChangeLog& log, EditResult& result) {
    const QString path = QDir::cleanPath(folderPath);
    if (const QString why = CheckFolderPath(path); !why.isEmpty()) {
        result.result = IoResult::Failure(why);
        return batchIndex;
    }
    if (!CategoryExists(store, category)) {
        result.result = IoResult::Failure(QStringLiteral("No category is selected"));
        return batchIndex;
    }
    const QString section = CategorySectionName(category);
    const int type = CategoryTypeOf(store, section);
    log.Touch(section);
    ScanOutcome outcome;
    // A Listed category gets the folder's pictures as records in its own section and uses no
    // folder id; any other type gets a folder reference with a new id.
    if (type == kListed) {
        outcome = ScanFolder(store, section, path, batchIndex, context);
    } else {
        log.Touch(FolderSectionName(nextFolderId));
        outcome = AddFolderReference(store, category, path, batchIndex, nextFolderId, context);
        if (!outcome.result) {
            result.result = outcome.result;
            return batchIndex;
        }
        result.folderIdsTaken = true;
    }
    static_cast<void>(WriteSectionSummary(store, section, 0, 0, type == kListed ? 0 : 1));
    Fold(outcome, result);
    // The next index lets a following folder in the same drop continue the numbering.
    return outcome.nextIndex;
}

void Conclude(const ini::IniStore& store, const QString& category, ChangeLog& log,
              EditResult& result) {
    // Take moves the log's vector out, so Conclude must be the last use of the log. An empty
    // category (a refused new category) leaves the figures and type at their defaults.
    result.changes = log.Take();
    result.category = category;
    if (!category.isEmpty()) {
        result.figures = FiguresOf(store, category);
        result.categoryType = result.figures.type;
    }
}

}  // namespace steps

QString CategoryNameForFolder(const ini::IniStore& store, const QString& folderPath) {
    const QString path = QDir::cleanPath(folderPath);
    // Last path component, trimmed: "/home/a/Trips " gives "Trips". For "/", lastIndexOf is 0 and
    // mid(1) is empty, hence the "Root" case below.
    QString name = path.mid(path.lastIndexOf(u'/') + 1).trimmed();
    if (path == u'/') {
        name = QStringLiteral("Root");
    }
    for (const QString& prefix : {kCategorySectionPrefix, kFolderSectionPrefix}) {
        if (name.startsWith(prefix)) {
            // Drops the one character at index prefix.size() - 2 for each section prefix the name
            // begins with.
            name.remove(prefix.size() - 2, 1);
        }
    }
    // Any name the catalogue still refuses after the steps above is replaced by "Folder" before
    // the unique-name rule.
    if (!CheckCategoryName(name).isEmpty()) {
        name = QStringLiteral("Folder");
    }
    return MakeUniqueCategoryName(store, name);
}

EditResult AddNewCategory(ini::IniStore& store) {
    EditResult result;
    ChangeLog log(store);
    const QString name = MakeUniqueCategoryName(store, QStringLiteral("New"));
    if (CategoryExists(store, name)) {
        result.result = IoResult::Failure(QStringLiteral("Every name for a new category is taken"));
        return result;
    }
    // Touched before CreateCategory so that undo erases the new section.
    log.Touch(CategorySectionName(name));
    result.result = CreateCategory(store, name, kListed);
    steps::Conclude(store, name, log, result);
    return result;
}

EditResult AddFolderAsCategory(ini::IniStore& store, const QString& folderPath, int& nextFolderId,
                               const ScanContext& context) {
    EditResult result;
    ChangeLog log(store);
    steps::NewCategoryFromFolder(store, folderPath, 0, nextFolderId, context, log, result);
    steps::Conclude(store, result.category, log, result);
    return result;
}

EditResult AddFolderToCategory(ini::IniStore& store, const QString& category,
                               const QString& folderPath, int& nextFolderId,
                               const ScanContext& context) {
    EditResult result;
    ChangeLog log(store);
    steps::FolderIntoCategory(store, category, folderPath, 0, nextFolderId, context, log, result);
    steps::Conclude(store, category, log, result);
    return result;
}

RecordedFile RecordPictureFile(ini::IniStore& store, const QString& category, int position,
                               const QString& path, const ScanContext& context, ChangeLog& log) {
    // The checks run from cheapest to costliest: name, then file system, then loading through the
    // context's measure.
    if (!IsPictureFile(path)) {
        return {false, QStringLiteral("Not a picture file by its name")};
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        return {false, QStringLiteral("Not a file")};
    }
    const imaging::PictureResult<QSize> size = context.measure(path);
    if (!size) {
        return {false, size.error().text()};
    }
    // The category is touched only after every check passes, so a refused file leaves the log
    // untouched.
    log.Touch(CategorySectionName(category));
    const WrittenRecord written =
        WritePictureRecord(store, category, position, path, *size, info.size(), context);
    return {written.result.ok, written.result.error};
}

EditResult AddPicturesToCategory(ini::IniStore& store, const QString& category,
                                 const QStringList& paths, const ScanContext& context) {
    EditResult result;
    ChangeLog log(store);
    // Refused before any touch, so `changes` stays empty.
    if (!CategoryExists(store, category) || CategoryTypeOf(store, category) != kListed) {
        result.result = IoResult::Failure(QStringLiteral("Only a Listed category takes pictures"));
        return result;
    }
    // `i` is the index in the whole list, so a refused file leaves a gap: for [a.jpg, notes.txt,
    // b.jpg], b.jpg is recorded at position 2.
    for (int i = 0; i < paths.size(); ++i) {
        if (const RecordedFile recorded =
                RecordPictureFile(store, category, i, paths[i], context, log);
            recorded.recorded) {
            // Overwritten on each success, so it ends as the last file recorded.
            result.pictureToSelect = paths[i];
        } else {
            result.skippedNames.append(paths[i] + QStringLiteral(": ") + recorded.reason);
        }
    }
    steps::Conclude(store, category, log, result);
    return result;
}

}  // namespace vorkel::editing
