// Showing the current category: the catalogue side refreshes its folders and summaries and gives
// the rows; here they fill the picture list.
#include <QGuiApplication>
#include <QMessageBox>
#include <QTreeWidget>

#include "core/catalogue/category_view.h"
#include "gui/catalogue/status_progress.h"
#include "gui/shell/icons.h"
#include "gui/shell/main_window.h"
#include "gui/shell/wait_cursor.h"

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

void TForm_main::ShowCategory() {
    lvList->clear();
    const WaitCursor wait;
    StatusProgress progress(*this);
    catalogue::ScanContext context;
    context.progress = &progress;
    const catalogue::CategoryView view =
        catalogue::ShowCategory(*catalogueIni, currentCategory, context);

    shownCount = view.shownCount;
    shownSizeKB = view.shownSizeKB;
    currentType = view.currentType;
    const QIcon icon = ListIcon("ilList", 0);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(view.rows.size()));
    for (const catalogue::PictureRow& row : view.rows) {
        items << PictureItem(row, icon);
    }
    lvList->addTopLevelItems(items);
    if (!view.saved) {
        QMessageBox::critical(this, QStringLiteral("Vorkel"), view.saved.error);
    }
}

}  // namespace vorkel::gui
