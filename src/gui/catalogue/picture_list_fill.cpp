// Showing the current category: the catalogue side refreshes its folders and summaries and gives
// the rows; here they go into the picture list's model.
#include <QHeaderView>
#include <QTreeView>

#include "core/app/session.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/picture_list_model.h"
#include "gui/widgets/failure_box.h"
#include "gui/widgets/status_panels.h"
#include "gui/widgets/status_progress.h"
#include "gui/widgets/wait_cursor.h"

namespace vorkel::gui {

void CataloguePanel::ShowCategory() {
    pictureModel->Clear();
    const WaitCursor wait;
    StatusProgress progress(*statusBar_);
    app::ScanContext context;
    context.progress = &progress;
    PictureTable table;
    const app::CategoryView view = session_.ShowCategory(currentCategory_, context, table);

    shownCount_ = view.shownCount;
    shownSizeKB_ = view.shownSizeKB;
    currentType_ = view.currentType;
    // The catalogue's order: a refilled list is not sorted again until the next header click.
    pictureModel->SetRows(std::move(table));
    lvList->header()->setSortIndicatorShown(false);
    ShowShowingNotes(view);
    ShowFailure(window_, view.saved);
}

void CataloguePanel::ShowShowingNotes(const app::CategoryView& view) {
    QStringList notes;
    if (!view.unreachableFolders.isEmpty()) {
        notes << tr("Not reachable (kept as recorded): ") +
                     view.unreachableFolders.join(QStringLiteral("; "));
    }
    if (!view.skippedNames.isEmpty()) {
        notes << tr("Left out of the monitored folders: ") +
                     view.skippedNames.join(QStringLiteral("; "));
    }
    const QString note = notes.join(QStringLiteral(" | "));
    // A note of an earlier showing gives way; another message stays.
    if (!note.isEmpty() || statusBar_->panelText(kMessagePanel) == showingNote_) {
        statusBar_->setPanelText(kMessagePanel, note);
    }
    showingNote_ = note;
}

void CataloguePanel::lvListColumnClick(int column) {
    pictureSort_.Click(column);
    const Qt::SortOrder order = pictureSort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    pictureModel->sort(column, order);
    lvList->header()->setSortIndicatorShown(true);
    lvList->header()->setSortIndicator(column, order);
}

}  // namespace vorkel::gui
