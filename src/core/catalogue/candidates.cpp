#include "core/catalogue/candidates.h"

#include "core/catalogue/directory_listing.h"
#include "core/catalogue/records.h"

namespace vorkel::catalogue {

QStringList CollectCandidates(const ini::IniStore& store) {
    QStringList candidates;
    for (const QString& section : store.ReadSections()) {
        if (section.startsWith(kFolderSectionPrefix)) {
            const QString folder = store.ReadString(section, kFolderNameKey);
            if (folder.isEmpty()) {
                continue;
            }
            for (const PictureFileEntry& entry :
                 ListPictureFiles(folder, FileSizes::NotNeeded).pictures) {
                if (ini::IniStore::CheckValue(entry.name).isEmpty()) {
                    candidates.append(JoinPath(folder, entry.name));
                }
            }
        } else if (section.startsWith(kCategorySectionPrefix)) {
            for (const auto& [key, value] : store.ReadSectionEntries(section)) {
                if (key.startsWith(kFileKeyPrefix)) {
                    candidates.append(value);
                }
            }
        }
    }
    return candidates;
}

QString CategoryOfPicture(const ini::IniStore& store, const QString& picturePath) {
    const QString folder = FolderOfPath(picturePath);
    for (const QString& category : CategoryNames(store)) {
        const QString section = CategorySectionName(category);
        for (const auto& [key, value] : store.ReadSectionEntries(section)) {
            if (key.startsWith(kFileKeyPrefix) && value == picturePath) {
                return category;
            }
            if (key.startsWith(kFolderReferencePrefix) && !folder.isEmpty() &&
                FolderPath(store, value) == folder) {
                return category;
            }
        }
    }
    return {};
}

}  // namespace vorkel::catalogue
