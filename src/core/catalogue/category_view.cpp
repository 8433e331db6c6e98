#include "core/catalogue/category_view.h"

#include <algorithm>

#include "core/catalogue/folder_scan.h"
#include "core/catalogue/records.h"

namespace vorkel::catalogue {

namespace {

// Caption and type of a picture from its full path: the file name split at its last ".".
PictureRow NamedRow(const QString& fullPath) {
    PictureRow row;
    const QString name = fullPath.mid(fullPath.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    row.caption = dot < 0 ? name : name.left(dot);
    row.type = dot < 0 ? QString() : name.mid(dot + 1);
    return row;
}

// Adds one row per picture record of `sectionName` and counts them into the view's totals; the
// bar advances once per key. `folder` is empty for a category section.
void AddPictureRows(const ini::IniStore& store, const QString& sectionName, const QString& folder,
                    ProgressScope& bar, CategoryView& view) {
    const bool folderSection = sectionName.startsWith(kFolderSectionPrefix);
    const QString folderId =
        folderSection ? sectionName.mid(kFolderSectionPrefix.size()) : QStringLiteral(" ");
    for (const auto& [key, value] : store.ReadSectionEntries(sectionName)) {
        bar.Advance();
        if (!key.startsWith(kFileKeyPrefix)) {
            continue;
        }
        const QString id = key.mid(kFileKeyPrefix.size());
        const QString fullPath = folder.isEmpty() ? value : JoinPath(folder, value);
        const QString description = store.ReadString(sectionName, DescriptionKey(id));
        ++view.shownCount;
        PictureRow row = NamedRow(fullPath);
        // The ids and the path travel with every row; the list shows them only with a description.
        row.fullPath = fullPath;
        row.pictureId = id;
        row.folderId = folderId;
        if (description.isEmpty()) {
            row.size = QStringLiteral(" ");
            view.rows.push_back(std::move(row));
            continue;
        }
        const PictureDescriptionParts parts = ParsePictureDescription(description);
        // A hand-edited size that is not a number counts as 0 bytes.
        const qint64 bytes = parts.size.toLongLong();
        row.size = QString::number(TruncatedKilobytes(bytes)) + u'K';
        row.width = parts.width;
        row.height = parts.height;
        row.dateTime = parts.dateTime;
        row.hasDescription = true;
        view.shownSizeKB += RoundedKilobytes(bytes);
        view.rows.push_back(std::move(row));
    }
}

// The folder ids that the category's folder references name, in order; empty ids left out.
QStringList FolderIds(const ini::IniStore& store, const QString& categorySection) {
    QStringList ids;
    for (const auto& [key, value] : store.ReadSectionEntries(categorySection)) {
        if (key.startsWith(kFolderReferencePrefix) && !value.isEmpty()) {
            ids.append(value);
        }
    }
    return ids;
}

void ShowMonitoring(ini::IniStore& store, const QString& categorySection,
                    const ScanContext& context, CategoryView& view) {
    const QStringList ids = FolderIds(store, categorySection);
    qint64 maximum = 0;
    for (const QString& id : ids) {
        // Every key but "directory name" and the summary is a step.
        maximum += std::max<qint64>(0, store.ReadSection(FolderSectionName(id)).size() - 2);
    }
    ProgressScope bar(context.progress, maximum);
    for (const QString& id : ids) {
        const QString section = FolderSectionName(id);
        const QString folder = store.ReadString(section, kFolderNameKey);
        if (folder.isEmpty()) {
            continue;
        }
        if (!IsFolderUnchanged(store, section, folder)) {
            view.skippedNames += RescanFolder(store, section, folder, context).skippedNames;
        }
        const qint64 countBefore = view.shownCount;
        const qint64 sizeBefore = view.shownSizeKB;
        AddPictureRows(store, section, folder, bar, view);
        WriteSectionSummary(store, section, view.shownCount - countBefore,
                            view.shownSizeKB - sizeBefore, 0);
    }
}

}  // namespace

CategoryView ShowCategory(ini::IniStore& store, const QString& category,
                          const ScanContext& context) {
    CategoryView view;
    const QString categorySection = CategorySectionName(category);
    const qsizetype keyCount = store.ReadSection(categorySection).size();
    if (keyCount == 0) {
        return view;
    }
    view.currentType = CategoryTypeOf(store, categorySection);
    if (view.currentType != 0) {
        ShowMonitoring(store, categorySection, context, view);
    } else if (keyCount > 1) {
        ProgressScope bar(context.progress, keyCount - 1);
        AddPictureRows(store, categorySection, QString(), bar, view);
    } else {
        return view;
    }
    WriteSectionSummary(store, categorySection, view.shownCount, view.shownSizeKB,
                        view.currentType);
    view.saved = store.UpdateFile();
    return view;
}

std::vector<FolderRow> ListMonitoredFolders(const ini::IniStore& store, const QString& category) {
    std::vector<FolderRow> rows;
    for (const QString& id : FolderIds(store, CategorySectionName(category))) {
        const QString section = FolderSectionName(id);
        rows.push_back({store.ReadString(section, kFolderNameKey),
                        ReadSummaryAmount(store, section), ReadSummarySize(store, section), id});
    }
    return rows;
}

}  // namespace vorkel::catalogue
