/*
 * Builds the section and key names of the catalogue file and performs lookups and edits on them
 * through an IniStore. A category section holds "file "/"desc " picture pairs and a summary; for a
 * Monitoring category it also holds "directory " references, whose values are folder ids that name
 * "directory: " sections. Names are built through SectionName and CategorySectionName, and
 * enumerations follow the store's section order. Edits such as RenameCategory and EraseCategory
 * change only the store and leave saving to the caller. Every prefix test here is case-sensitive.
 */
#include "core/catalogue/records.h"

#include <algorithm>
#include <limits>

namespace vorkel::catalogue {
namespace {

// Candidates of MakeUniqueCategoryName run from 1 to this.
constexpr int kLastCandidate = 9998;
// Only this much of a folder section's id text is converted.
constexpr qsizetype kMaxIdText = 100;

// Accepts only a non-empty run of ASCII digits: "42" gives 42, while "4a", "-4" and "" give
// nothing.
std::optional<int> DecimalId(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        // value is a qint64, so multiplying a value still below INT_MAX by 10 and adding a digit
        // cannot overflow before the check below.
        value = value * 10 + (c.unicode() - u'0');
        // The next id must still fit the counter.
        if (value >= std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
    }
    // The check leaves at most INT_MAX - 1, so largest + 1 in NextFolderId stays within int.
    return static_cast<int>(value);
}

}  // namespace

QString SectionName(const QString& sectionOrCategory) {
    // E.g. "sea" becomes "category: sea", while "directory: 3" stays as it is.
    if (sectionOrCategory.startsWith(kCategorySectionPrefix) ||
        sectionOrCategory.startsWith(kFolderSectionPrefix)) {
        return sectionOrCategory;
    }
    return CategorySectionName(sectionOrCategory);
}

QString CategorySectionName(const QString& category) {
    return kCategorySectionPrefix + category;
}

QString FolderSectionName(int folderId) {
    return FolderSectionName(QString::number(folderId));
}

QString FolderSectionName(const QString& folderId) {
    return kFolderSectionPrefix + folderId;
}

QString FolderReferenceKey(int folderId) {
    return kFolderReferencePrefix + QString::number(folderId);
}

QString FileKey(const QString& pictureId) {
    return kFileKeyPrefix + pictureId;
}

QString DescriptionKey(const QString& pictureId) {
    return kDescriptionKeyPrefix + pictureId;
}

QString CheckCategoryName(const QString& name) {
    if (name.isEmpty()) {
        return QStringLiteral("A category needs a name");
    }
    if (name.startsWith(kCategorySectionPrefix) || name.startsWith(kFolderSectionPrefix)) {
        return QStringLiteral("The category name \"%1\" begins like a section name").arg(name);
    }
    // Any code point up to the space counts as a blank here, so a tab or another control character
    // at either end is refused as well.
    if (name.front().unicode() <= ' ' || name.back().unicode() <= ' ') {
        return QStringLiteral("The category name \"%1\" begins or ends with a blank").arg(name);
    }
    // The last test applies the store's own rule to the full section name that the category would
    // get.
    return ini::IniStore::CheckSectionName(CategorySectionName(name));
}

QString MakeUniqueCategoryName(const ini::IniStore& store, const QString& wanted) {
    // The store finds sections whatever their letter case, so an existing "Sea" makes "sea" taken.
    if (!store.SectionExists(CategorySectionName(wanted))) {
        return wanted;
    }
    QString candidate;
    // E.g. with "sea" and "sea(1)" present the result is "sea(2)"; when every candidate exists,
    // candidate is left at "sea(9998)", which RenameCategory then finds taken.
    for (int i = 1; i <= kLastCandidate; ++i) {
        candidate = wanted + u'(' + QString::number(i) + u')';
        if (!store.SectionExists(CategorySectionName(candidate))) {
            break;
        }
    }
    return candidate;
}

QString FolderOfPath(const QString& path) {
    // E.g. "/a/b.jpg" gives "/a", "/b.jpg" gives "/", and "b.jpg" with no slash gives an empty
    // text.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) {
        return {};
    }
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString JoinPath(const QString& folder, const QString& fileName) {
    // The root "/" already ends in a slash, so it yields "/b.jpg" rather than "//b.jpg".
    if (folder.endsWith(u'/')) {
        return folder + fileName;
    }
    return folder + u'/' + fileName;
}

void CollectListedFolders(const ini::IniStore& store, const QString& category,
                          QStringList& folders) {
    const auto entries = store.ReadSectionEntries(CategorySectionName(category));
    if (entries.empty()) {
        return;
    }
    // The caller's list is replaced rather than extended; the contains test keeps each folder at
    // its first appearance.
    folders.clear();
    for (const auto& [key, value] : entries) {
        if (!key.startsWith(kFileKeyPrefix)) {
            continue;
        }
        // A bare name (only in a hand-edited file) names no folder.
        const QString folder = FolderOfPath(value);
        if (!folder.isEmpty() && !folders.contains(folder)) {
            folders.append(folder);
        }
    }
}

bool CategoryExists(const ini::IniStore& store, const QString& category) {
    return store.SectionExists(CategorySectionName(category));
}

QStringList CategoryNames(const ini::IniStore& store) {
    QStringList names;
    for (const QString& section : store.ReadSections()) {
        if (section.startsWith(kCategorySectionPrefix)) {
            names.append(section.mid(kCategorySectionPrefix.size()));
        }
    }
    return names;
}

QStringList PictureIds(const ini::IniStore& store, const QString& section) {
    QStringList ids;
    // Only keys are read here; the "file " prefix leaves out the summary and description keys.
    for (const QString& key : store.ReadSection(SectionName(section))) {
        if (key.startsWith(kFileKeyPrefix)) {
            ids.append(key.mid(kFileKeyPrefix.size()));
        }
    }
    return ids;
}

QStringList FolderReferenceIds(const ini::IniStore& store, const QString& category) {
    QStringList ids;
    // The values, not the key suffixes, are taken as the folder ids.
    for (const auto& [key, value] : store.ReadSectionEntries(CategorySectionName(category))) {
        if (key.startsWith(kFolderReferencePrefix)) {
            ids.append(value);
        }
    }
    return ids;
}

QString FolderPath(const ini::IniStore& store, const QString& folderId) {
    return store.ReadString(FolderSectionName(folderId), kFolderNameKey);
}

int NextFolderId(const ini::IniStore& store, QStringList* skipped) {
    int largest = 0;
    for (const QString& section : store.ReadSections()) {
        if (!section.startsWith(kFolderSectionPrefix)) {
            continue;
        }
        const std::optional<int> id =
            DecimalId(section.mid(kFolderSectionPrefix.size()).left(kMaxIdText));
        if (!id) {
            if (skipped != nullptr) {
                skipped->append(section);
            }
            continue;
        }
        largest = std::max(largest, *id);
    }
    // E.g. "directory: 2" and "directory: 9" give 10; with no folder section the result is 1.
    return largest + 1;
}

IoResult CreateCategory(ini::IniStore& store, const QString& name, int type) {
    if (const QString reason = CheckCategoryName(name); !reason.isEmpty()) {
        return IoResult::Failure(reason);
    }
    return WriteSectionSummary(store, CategorySectionName(name), 0, 0, type);
}

RenameResult RenameCategory(ini::IniStore& store, const QString& oldName, const QString& wanted) {
    // Only exact equality returns early; "sea" to "Sea" goes on to the case-only branch.
    if (wanted == oldName) {
        return {IoResult::Success(), oldName};
    }
    if (const QString reason = CheckCategoryName(wanted); !reason.isEmpty()) {
        return {IoResult::Failure(reason), oldName};
    }
    // Only the letter case changes ("sea" to "Sea"): the category is the one taking the name, so
    // the name is free for it; the store finds sections whatever their letter case, so the old
    // section goes first.
    const bool caseOnly = wanted.toCaseFolded() == oldName.toCaseFolded();
    // MakeUniqueCategoryName would find the old section under the new spelling and append a
    // number, so a case-only rename bypasses it.
    const QString newName = caseOnly ? wanted : MakeUniqueCategoryName(store, wanted);
    const QString newSection = CategorySectionName(newName);
    if (caseOnly) {
        const QString oldSection = CategorySectionName(oldName);
        // The entries are read and the old section is erased before any write, because a write
        // under the new spelling would otherwise land in the old section and then be erased with
        // it.
        const auto entries = store.ReadSectionEntries(oldSection);
        store.EraseSection(oldSection);
        for (const auto& [key, value] : entries) {
            (void)store.WriteString(newSection, key, value);  // read from the store: writable
        }
        return {IoResult::Success(), newName};
    }
    // Every numbered name taken: copying onto an existing category would merge two categories.
    if (store.SectionExists(newSection)) {
        return {IoResult::Failure(QStringLiteral("Every name from \"%1(1)\" to \"%1(%2)\" is taken")
                                      .arg(wanted)
                                      .arg(kLastCandidate)),
                oldName};
    }
    const QString oldSection = CategorySectionName(oldName);
    // Keys and values read from the store can always be written back.
    for (const auto& [key, value] : store.ReadSectionEntries(oldSection)) {
        (void)store.WriteString(newSection, key, value);
    }
    // The old section is erased only after every entry has been copied into the new one.
    store.EraseSection(oldSection);
    return {IoResult::Success(), newName};
}

void EraseCategory(ini::IniStore& store, const QString& name, int type) {
    // Folder sections are erased only for Monitoring; an empty id is skipped, so the bare
    // "directory: " section is never erased.
    if (type == kMonitoring) {
        for (const QString& id : FolderReferenceIds(store, name)) {
            if (!id.isEmpty()) {
                store.EraseSection(FolderSectionName(id));
            }
        }
    }
    store.EraseSection(CategorySectionName(name));
}

void RemoveFolderReference(ini::IniStore& store, const QString& category, const QString& folderId) {
    // The reference key and the folder section are both built from the same id text, e.g.
    // "directory 5" and "directory: 5".
    store.DeleteKey(CategorySectionName(category), kFolderReferencePrefix + folderId);
    store.EraseSection(FolderSectionName(folderId));
}

void RemovePictureRecord(ini::IniStore& store, const QString& category, const QString& pictureId) {
    const QString section = CategorySectionName(category);
    // Both keys of the pair are deleted, so no description is left without its file entry.
    store.DeleteKey(section, FileKey(pictureId));
    store.DeleteKey(section, DescriptionKey(pictureId));
}

}  // namespace vorkel::catalogue
