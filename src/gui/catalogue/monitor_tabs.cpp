// The tab set "Pictures" / "Monitoring folders" on the status bar.
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeView>

#include <utility>

#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/picture_list_model.h"
#include "gui/widgets/status_panels.h"

namespace vorkel::gui {
namespace {

void SelectRow(QTreeView* list, int row) {
    const QModelIndex index = list->model()->index(row, 0);
    list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    list->scrollTo(index);
}

void SelectFirstIfNone(QTreeView* list) {
    if (!list->selectionModel()->hasSelection() && list->model()->rowCount() > 0) {
        SelectRow(list, 0);
    }
}

}  // namespace

void CataloguePanel::PlaceMonitorTabs() {
    tsMon->setGeometry(statusBar_->panelWidth(0) + 1, 0, tsMon->width(), statusBar_->height());
}

void CataloguePanel::SetMonitorTabs(int type) {
    PlaceMonitorTabs();
    const int tab = type == 1 ? 1 : 0;
    {
        const QSignalBlocker quiet(tsMon);
        while (tsMon->count() > 0) {
            tsMon->removeTab(0);
        }
        tsMon->addTab(tr("Pictures"));
        if (type == 1) {
            tsMon->addTab(tr("Monitoring folders"));
        }
        tsMon->setCurrentIndex(tab);
    }
    tsMonChange(tab);
}

void CataloguePanel::tsMonChange(int index) {
    if (index == 0) {
        lvList->show();
        lvSpy->hide();
    } else if (index == 1) {
        lvList->hide();
        lvSpy->show();
        FillFolderList();
        SelectFirstIfNone(lvSpy);
    }
    if (!pictureToSelect_.isEmpty()) {
        // A picture just dropped onto the category is selected and shown: found by its full path
        // (a file of the same name in another folder is another picture), the last row first, where
        // an added picture lands. Asked for once: when
        // it is not in the list, the first picture is selected as usual, now and later.
        const QString wanted = std::exchange(pictureToSelect_, QString());
        for (int row = pictureModel->rowCount() - 1; row >= 0; --row) {
            if (pictureModel->FullPath(row) == wanted) {
                lvList->selectionModel()->clearSelection();
                selectedPictureKey_.clear();
                SelectRow(lvList, row);
                return;
            }
        }
    }
    SelectFirstIfNone(lvList);
}

}  // namespace vorkel::gui
