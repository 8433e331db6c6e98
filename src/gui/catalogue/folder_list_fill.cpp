// The monitored-folder list of a Monitoring category, with paths shortened to fit the column.
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>

#include "core/app/session.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/category_list_model.h"
#include "gui/catalogue/folder_list_model.h"
#include "gui/widgets/path_shortening.h"

namespace vorkel::gui {
namespace {
constexpr int kCellPadding = 8;  // the text margins of a list cell
}  // namespace

void CataloguePanel::FillFolderList() {
    const QFontMetrics metrics(lvSpy->font());
    for (int column = 0; column < 3; ++column) {
        lvSpy->setColumnWidth(
            column,
            metrics.horizontalAdvance(folderModel->headerData(column, Qt::Horizontal).toString()) +
                15);
    }
    const int row = FindCategoryRow(currentCategory_);
    if (row >= 0 && categoryModel->Type(row).toInt() == 1) {
        folderModel->SetRows(session_.MonitoredFolders(currentCategory_));
    } else {
        folderModel->Clear();
    }
    FitFolderPaths();
}

void CataloguePanel::FitFolderPaths() {
    // Runs again whenever the list changes its size, so the first fill, made before the window
    // has its size, is fitted once it has.
    const QFontMetrics metrics(lvSpy->font());
    const int pathWidth = lvSpy->width() - lvSpy->columnWidth(1) - lvSpy->columnWidth(2) - 5;
    lvSpy->setColumnWidth(0, pathWidth);
    folderModel->FitPaths([&metrics, pathWidth](const QString& path) {
        return ShortenPath(path, metrics, pathWidth - kCellPadding);
    });
}

}  // namespace vorkel::gui
