/*
 * Keeps the undo record of an edit and reads a category's shown figures. ChangeLog snapshots a
 * section the first time it is touched. RestoreSections replays those snapshots back into the
 * store. FiguresOf sums either a Listed category's picture records or a Monitoring category's
 * folder summaries.
 */
#include "core/editing/edit_result.h"

#include <algorithm>

#include "core/catalogue/records.h"

namespace vorkel::editing {

void ChangeLog::Touch(const QString& section) {
    // Case-insensitive, so touching the same section again under other casing keeps only the first
    // snapshot, the true state before the edit.
    const bool seen = std::any_of(before_.begin(), before_.end(), [&](const SectionBefore& s) {
        return s.section.compare(section, Qt::CaseInsensitive) == 0;
    });
    if (seen) {
        return;
    }
    // Both existence and entries are recorded, so undo can tell "was empty" from "did not exist".
    before_.push_back({section, store_.SectionExists(section), store_.ReadSectionEntries(section)});
}

void RestoreSections(ini::IniStore& store, const std::vector<SectionBefore>& changes) {
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        // Erasing first removes keys the edit added; a section that did not exist stays erased.
        store.EraseSection(it->section);
        if (!it->existed) {
            continue;
        }
        for (const auto& [key, value] : it->entries) {
            // Entries read from the store can always be written back.
            static_cast<void>(store.WriteString(it->section, key, value));
        }
    }
}

CategoryFigures FiguresOf(const ini::IniStore& store, const QString& category) {
    using namespace catalogue;
    CategoryFigures figures;
    const QString section = CategorySectionName(category);
    figures.type = CategoryTypeOf(store, section);
    if (figures.type == kListed) {
        for (const auto& [key, value] : store.ReadSectionEntries(section)) {
            if (!key.startsWith(kFileKeyPrefix)) {
                continue;
            }
            ++figures.amount;
            const QString description =
                store.ReadString(section, DescriptionKey(key.mid(kFileKeyPrefix.size())));
            // Each picture is rounded on its own and the rounded values are summed.
            figures.kilobytes +=
                RoundedKilobytes(ParsePictureDescription(description).size.toLongLong());
        }
        return figures;
    }
    for (const QString& id : FolderReferenceIds(store, category)) {
        const QString folder = FolderSectionName(id);
        figures.amount += ReadSummaryAmount(store, folder).toLongLong();
        // The last character of the stored size text is dropped before parsing; text that does not
        // parse counts as 0.
        figures.kilobytes += ReadSummarySize(store, folder).chopped(1).toLongLong();
    }
    return figures;
}

}  // namespace vorkel::editing
