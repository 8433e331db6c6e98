#include "core/catalogue/category_view.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "core/catalogue/directory_listing.h"
#include "core/catalogue/folder_scan.h"
#include "core/catalogue/records.h"
#include "core/ini/utf8_text.h"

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

// The rows of the view, made from the pictures as they come.
class RowSink : public PictureSink {
  public:
    explicit RowSink(std::vector<PictureRow>& rows) : rows_(rows) {}
    void Reserve(std::size_t pictures) override { rows_.reserve(rows_.size() + pictures); }
    void Add(const ShownPicture& picture) override {
        PictureRow row = NamedRow(picture.fullPath);
        // The ids and the path travel with every row; the list shows them only with a
        // description.
        row.fullPath = picture.fullPath;
        row.pictureId = picture.pictureId;
        row.folderId = picture.folderId;
        if (picture.description == nullptr) {
            row.size = QStringLiteral(" ");
        } else {
            row.size = QString::number(TruncatedKilobytes(picture.bytes)) + u'K';
            row.width = picture.description->width;
            row.height = picture.description->height;
            row.dateTime = picture.description->dateTime;
            row.hasDescription = true;
        }
        rows_.push_back(std::move(row));
    }

  private:
    std::vector<PictureRow>& rows_;
};

// Hands one picture per picture record of `sectionName` to the sink and counts them into the
// view's totals; the bar advances once per key. `folder` is empty for a category section. The
// section is read where it lies in the store: a category can hold a million records.
void AddPictureRows(const ini::IniStore& store, const QString& sectionName, const QString& folder,
                    ProgressScope& bar, PictureSink& sink, CategoryView& view) {
    const bool folderSection = sectionName.startsWith(kFolderSectionPrefix);
    const QString folderId =
        folderSection ? sectionName.mid(kFolderSectionPrefix.size()) : QStringLiteral(" ");
    const ini::IniStore::SectionReader section = store.ReadSectionBytes(sectionName);
    // About half of the keys are "file " keys.
    sink.Reserve(section.KeyCount() / 2 + 1);
    constexpr std::string_view kFilePrefix = "file ";
    constexpr std::string_view kDescriptionPrefix = "desc ";
    std::string descriptionKey(kDescriptionPrefix);
    section.ForEachEntry([&](std::string_view key, std::string_view value) {
        bar.Advance();
        // The prefix is ASCII, so the stored bytes begin with it exactly when the text does.
        if (!key.starts_with(kFilePrefix)) {
            return;
        }
        const std::string_view idBytes = key.substr(kFilePrefix.size());
        const QString id = ini::DecodeStoredText(idBytes);
        const QString fullPath = folder.isEmpty() ? ini::DecodeStoredText(value)
                                                  : JoinPath(folder, ini::DecodeStoredText(value));
        descriptionKey.resize(kDescriptionPrefix.size());
        descriptionKey.append(idBytes);
        const std::optional<std::string_view> stored = section.Value(descriptionKey);
        ++view.shownCount;
        if (!stored || stored->empty()) {
            sink.Add({fullPath, id, folderId, nullptr, 0});
            return;
        }
        const PictureDescriptionParts parts =
            ParsePictureDescription(ini::DecodeStoredText(*stored));
        // A hand-edited size that is not a number counts as 0 bytes.
        const qint64 bytes = parts.size.toLongLong();
        view.shownSizeKB += RoundedKilobytes(bytes);
        sink.Add({fullPath, id, folderId, &parts, bytes});
    });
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
                    const ScanContext& context, PictureSink& sink, CategoryView& view) {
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
        QString unreachable;
        switch (CompareFolder(store, section, folder)) {
            case FolderState::Unchanged:
                break;
            case FolderState::Changed: {
                ScanOutcome rescan = RescanFolder(store, section, folder, context);
                view.skippedNames += rescan.skippedNames;
                unreachable = rescan.unreachable;  // gone between the look and the scan
                break;
            }
            case FolderState::Unreachable:
                unreachable = FolderUnreachable(folder);
                break;
        }
        const qint64 countBefore = view.shownCount;
        const qint64 sizeBefore = view.shownSizeKB;
        AddPictureRows(store, section, folder, bar, sink, view);
        if (!unreachable.isEmpty()) {
            view.unreachableFolders.append(unreachable);
            continue;  // its section, summary included, stays as it was
        }
        // The section was just read from the store, so its name is one the store holds.
        (void)WriteSectionSummary(store, section, view.shownCount - countBefore,
                                  view.shownSizeKB - sizeBefore, 0);
    }
}

}  // namespace

CategoryView ShowCategory(ini::IniStore& store, const QString& category,
                          const ScanContext& context) {
    std::vector<PictureRow> rows;
    RowSink sink(rows);
    CategoryView view = ShowCategory(store, category, context, sink);
    view.rows = std::move(rows);
    return view;
}

CategoryView ShowCategory(ini::IniStore& store, const QString& category, const ScanContext& context,
                          PictureSink& sink) {
    CategoryView view;
    const QString categorySection = CategorySectionName(category);
    const auto keyCount = static_cast<qint64>(store.ReadSectionBytes(categorySection).KeyCount());
    if (keyCount == 0) {
        return view;
    }
    view.currentType = CategoryTypeOf(store, categorySection);
    if (view.currentType != 0) {
        ShowMonitoring(store, categorySection, context, sink, view);
    } else if (keyCount > 1) {
        ProgressScope bar(context.progress, keyCount - 1);
        AddPictureRows(store, categorySection, QString(), bar, sink, view);
    } else if (store.ReadString(categorySection, kSummaryKey) == u"n0s0m0#") {
        return view;  // only its summary, which already says it is empty
    }
    (void)WriteSectionSummary(store, categorySection, view.shownCount, view.shownSizeKB,
                              view.currentType);  // a section read above: its name is storable
    view.saved = store.UpdateFile();
    return view;
}

std::vector<FolderRow> ListMonitoredFolders(const ini::IniStore& store, const QString& category) {
    std::vector<FolderRow> rows;
    for (const QString& id : FolderIds(store, CategorySectionName(category))) {
        const QString section = FolderSectionName(id);
        const QString path = store.ReadString(section, kFolderNameKey);
        rows.push_back({path, ReadSummaryAmount(store, section), ReadSummarySize(store, section),
                        id, path.isEmpty() ? QString() : FolderUnreachable(path)});
    }
    return rows;
}

}  // namespace vorkel::catalogue
