// Showing the current category: the catalogue side refreshes its folders and summaries and gives
// the rows; here they fill the picture list.
#include <QTreeWidget>

#include "core/app/session.h"
#include "core/catalogue/category_view.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/widgets/failure_box.h"
#include "gui/widgets/icons.h"
#include "gui/widgets/status_progress.h"
#include "gui/widgets/wait_cursor.h"

namespace vorkel::gui {
namespace {

QTreeWidgetItem* PictureItem(const catalogue::PictureRow& row, const QIcon& icon) {
    QStringList cells{row.caption, row.type, row.size};
    if (row.hasDescription) {
        cells << row.width << row.height << row.dateTime << row.fullPath << row.pictureId
              << row.folderId;
    }
    auto* item = new QTreeWidgetItem(cells);
    item->setIcon(0, icon);
    for (int column : {2, 3, 4}) {
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    return item;
}

}  // namespace

void CataloguePanel::ShowCategory() {
    lvList->clear();
    const WaitCursor wait;
    StatusProgress progress(*statusBar_);
    catalogue::ScanContext context;
    context.progress = &progress;
    const catalogue::CategoryView view =
        catalogue::ShowCategory(session_.Catalogue(), currentCategory_, context);

    shownCount_ = view.shownCount;
    shownSizeKB_ = view.shownSizeKB;
    currentType_ = view.currentType;
    const QIcon icon = ListIcon("ilList", 0);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(view.rows.size()));
    for (const catalogue::PictureRow& row : view.rows) {
        items << PictureItem(row, icon);
    }
    lvList->addTopLevelItems(items);
    ShowFailure(window_, view.saved);
}

}  // namespace vorkel::gui
