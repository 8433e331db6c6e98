// The session's catalogue door: the queries the window shows and the one way an edit runs.
#include "core/app/session.h"

namespace vorkel::app {
namespace {

// The categories whose sections an edit wrote or erased, each once, in the order first touched.
QStringList CategoriesOf(const EditResult& result) {
    QStringList categories;
    for (const editing::SectionBefore& before : result.changes) {
        if (before.section.startsWith(catalogue::kCategorySectionPrefix)) {
            const QString name = before.section.mid(catalogue::kCategorySectionPrefix.size());
            if (!categories.contains(name)) {
                categories.append(name);
            }
        }
    }
    return categories;
}

}  // namespace

std::vector<CategorySummary> Session::Categories() const {
    return catalogue::CategorySummaries(*catalogue_);
}

QStringList Session::CategoryNames() const {
    return catalogue::CategoryNames(*catalogue_);
}

bool Session::CategoryExists(const QString& category) const {
    return catalogue::CategoryExists(*catalogue_, category);
}

int Session::CategoryType(const QString& category) const {
    return catalogue::CategoryTypeOf(*catalogue_, category);
}

CategoryView Session::ShowCategory(const QString& category, const ScanContext& context,
                                   PictureSink& sink) {
    return catalogue::ShowCategory(*catalogue_, category, context, sink);
}

std::vector<FolderRow> Session::MonitoredFolders(const QString& category) const {
    return catalogue::ListMonitoredFolders(*catalogue_, category);
}

AppliedEdit Session::Apply(const CatalogueEdit& edit, const ScanContext& context) {
    AppliedEdit applied;
    int nextFolderId = nextFolderId_;
    applied.edit = RunEdit(*catalogue_, edit, nextFolderId, context);
    if (applied.edit.folderIdsTaken) {
        applied.saved = StoreNextFolderId(nextFolderId);
    }
    // Every edit saves at its end, also one that changed nothing (as after a drop of a text file).
    const IoResult saved = catalogue_->UpdateFile();
    if (applied.saved) {
        applied.saved = saved;
    }
    Q_EMIT catalogueChanged({CategoriesOf(applied.edit), applied.edit.category, false});
    return applied;
}

AppliedRename Session::RenameCategory(const QString& oldName, const QString& wanted) {
    const catalogue::RenameResult renamed = catalogue::RenameCategory(*catalogue_, oldName, wanted);
    AppliedRename applied{renamed.outcome, renamed.newName, IoResult::Success()};
    if (!renamed.outcome || renamed.newName == oldName) {
        return applied;
    }
    // Saved at once, so that a rename is not lost when no other edit follows before the end.
    applied.saved = catalogue_->UpdateFile();
    Q_EMIT catalogueChanged({{oldName, renamed.newName}, renamed.newName, false});
    return applied;
}

}  // namespace vorkel::app
