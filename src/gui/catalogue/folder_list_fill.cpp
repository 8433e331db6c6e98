// The monitored-folder list of a Monitoring category, with paths shortened to fit the column.
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>

#include "core/app/session.h"
#include "core/catalogue/category_view.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/widgets/path_shortening.h"

namespace vorkel::gui {
namespace {
constexpr int kCellPadding = 8;  // the text margins of a list cell
}  // namespace

void CataloguePanel::FillFolderList() {
    lvSpy->clear();
    const QFontMetrics metrics(lvSpy->font());
    for (int column = 0; column < 3; ++column) {
        lvSpy->setColumnWidth(column,
                              metrics.horizontalAdvance(lvSpy->headerItem()->text(column)) + 15);
    }
    const QTreeWidgetItem* category = FindCategoryItem(currentCategory_);
    if (category == nullptr) {
        return;
    }
    if (category->text(1).toInt() == 1) {
        for (const catalogue::FolderRow& row :
             catalogue::ListMonitoredFolders(session_.Catalogue(), currentCategory_)) {
            auto* item =
                new QTreeWidgetItem(lvSpy, {row.path, row.amount, row.totalSize, row.folderId});
            item->setData(0, Qt::UserRole, row.path);
            item->setToolTip(0, row.path);
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    FitFolderPaths();
}

void CataloguePanel::FitFolderPaths() {
    // Runs again whenever the list changes its size, so the first fill, made before the window
    // has its size, is fitted once it has.
    const QFontMetrics metrics(lvSpy->font());
    const int pathWidth = lvSpy->width() - lvSpy->columnWidth(1) - lvSpy->columnWidth(2) - 5;
    lvSpy->setColumnWidth(0, pathWidth);
    for (int i = 0; i < lvSpy->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvSpy->topLevelItem(i);
        item->setText(0, ShortenPath(item->data(0, Qt::UserRole).toString(), metrics,
                                     pathWidth - kCellPadding));
    }
}

}  // namespace vorkel::gui
