#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "core/catalogue/kilobytes.h"
#include "core/ini/date_time_text.h"
#include "core/ini/ini_store.h"

// The records of the catalogue file and the small operations on them. Everything here works
// on the store only; the caller saves it.
namespace vorkel::catalogue {

// Section and key beginnings, tested case-sensitively by every reader.
inline const QString kCategorySectionPrefix = QStringLiteral("category: ");
inline const QString kFolderSectionPrefix = QStringLiteral("directory: ");
inline const QString kFolderReferencePrefix = QStringLiteral("directory ");
inline const QString kFileKeyPrefix = QStringLiteral("file ");
inline const QString kDescriptionKeyPrefix = QStringLiteral("desc ");
inline const QString kSummaryKey = QStringLiteral("category description");
inline const QString kFolderNameKey = QStringLiteral("directory name");

// Category types.
constexpr int kListed = 0;
constexpr int kMonitoring = 1;

// The section-name rule: a text that begins with either section prefix is a section name,
// anything else is a category name and gets "category: " in front.
QString SectionName(const QString& sectionOrCategory);
QString CategorySectionName(const QString& category);
QString FolderSectionName(int folderId);
QString FolderSectionName(const QString& folderId);
QString FolderReferenceKey(int folderId);
QString FileKey(const QString& pictureId);
QString DescriptionKey(const QString& pictureId);
// Why a category name cannot be used (empty when it can): it must be storable as a section
// name, not empty, and must not begin with a section prefix (it would read as a section name).
QString CheckCategoryName(const QString& name);

// Section summaries: "n" amount "s" kilobytes "m" type "#". The section-name rule applies.
IoResult WriteSectionSummary(ini::IniStore& store, const QString& section, qint64 amount,
                             qint64 kilobytes, int type);
// The text between the first "n" and the first "s".
QString ReadSummaryAmount(const ini::IniStore& store, const QString& section);
// The text between the first "s" and the first "m" (the first "#" when there is no "m"), with
// "K" appended; "K" alone for a missing summary.
QString ReadSummarySize(const ini::IniStore& store, const QString& section);
// For a category name or category section: the text between the first "m" and the first "#";
// "0" when there is no "m".
QString ReadSummaryType(const ini::IniStore& store, const QString& category);
// ReadSummaryType as a number; a type that is not a decimal number counts as Listed.
int CategoryTypeOf(const ini::IniStore& store, const QString& category);

// A category as the category list shows it: its summary's figures as numbers, each empty when
// the summary does not hold one (no summary, or a hand-edited text that is not a number).
struct CategorySummary {
    QString name;
    int type = kListed;  // CategoryTypeOf
    std::optional<qint64> amount;
    std::optional<qint64> kilobytes;
    friend bool operator==(const CategorySummary&, const CategorySummary&) = default;
};
// Every category section, in file order.
std::vector<CategorySummary> CategorySummaries(const ini::IniStore& store);

// wanted, or the first of wanted(1) ... wanted(9998) whose category does not exist (letter case
// ignored); wanted(9998) when all exist.
QString MakeUniqueCategoryName(const ini::IniStore& store, const QString& wanted);

// The distinct folders (case-sensitive) of a category's picture paths, in order of first
// appearance. `folders` is left unchanged when the category's section has no keys.
void CollectListedFolders(const ini::IniStore& store, const QString& category,
                          QStringList& folders);
// The folder part of a path: without its last component and the "/" before it; "/" for a file
// in the root; empty for a bare name.
QString FolderOfPath(const QString& path);
// folder + "/" + name, without doubling the "/" of the root.
QString JoinPath(const QString& folder, const QString& fileName);

// Lookups and enumerations.
bool CategoryExists(const ini::IniStore& store, const QString& category);
// The names of all category sections, in file order.
QStringList CategoryNames(const ini::IniStore& store);
// The picture ids of a section's "file " keys, in key order (section-name rule).
QStringList PictureIds(const ini::IniStore& store, const QString& section);
// The values of a category's "directory " keys (the folder ids), in key order.
QStringList FolderReferenceIds(const ini::IniStore& store, const QString& category);
// "directory name" of a folder section.
QString FolderPath(const ini::IniStore& store, const QString& folderId);

// One more than the largest folder id of the "directory: " sections; 1 for none. A section
// whose id is not a decimal number that fits the counter is skipped (named in `skipped`).
int NextFolderId(const ini::IniStore& store, QStringList* skipped = nullptr);

// Picture ids: date-time text, a blank, the number within the batch.
QString PictureId(const QString& dateTimeText, int number);
struct PictureIdParts {
    QString dateTime;
    int number = 0;
};
// Nothing when the text has no blank followed by a decimal number.
std::optional<PictureIdParts> ParsePictureId(const QString& pictureId);

// Picture descriptions: "w" width "h" height "s" bytes "t" date-time text "#".
QString PictureDescription(int width, int height, qint64 bytes, const QString& dateTimeText);
struct PictureDescriptionParts {
    QString width;
    QString height;
    QString size;  // bytes
    QString dateTime;
};
// Each part is the text between two consecutive markers (first occurrences, case-sensitive).
PictureDescriptionParts ParsePictureDescription(const QString& description);

// Record updates.
// Writes the summary of a new category (amount 0, size 0, the type); the caller made the name
// unique. Refused, changing nothing, when CheckCategoryName refuses the name.
IoResult CreateCategory(ini::IniStore& store, const QString& name, int type);

struct [[nodiscard]] RenameResult {
    IoResult outcome;
    QString newName;  // the old name when nothing changed or the rename was refused
};
// Moves every entry of the category to MakeUniqueCategoryName(wanted), at the end of the file;
// a name that differs from the old one only in letter case is taken as it is ("sea" to "Sea").
// Nothing happens when wanted equals the old name exactly. Refused, changing nothing, for a
// name that CheckCategoryName refuses or when every numbered candidate is taken.
RenameResult RenameCategory(ini::IniStore& store, const QString& oldName, const QString& wanted);
// Erases the category section and, for a Monitoring category, the folder sections it refers to.
void EraseCategory(ini::IniStore& store, const QString& name, int type);
void RemoveFolderReference(ini::IniStore& store, const QString& category, const QString& folderId);
void RemovePictureRecord(ini::IniStore& store, const QString& category, const QString& pictureId);

}  // namespace vorkel::catalogue
