// The tab set "Pictures" / "Monitoring folders" on the status bar.
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>

#include "gui/catalogue/catalogue_panel.h"
#include "gui/widgets/status_panels.h"

namespace vorkel::gui {
namespace {

void SelectFirstIfNone(QTreeWidget* list) {
    if (list->selectedItems().isEmpty() && list->topLevelItemCount() > 0) {
        list->topLevelItem(0)->setSelected(true);
    }
}

}  // namespace

void CataloguePanel::PlaceMonitorTabs() {
    tsMon->setGeometry(statusBar_->panelWidth(0) + 1, -1, tsMon->width(), statusBar_->height());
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
        // A picture just dropped onto the category is selected and shown.
        const QString name = QFileInfo(pictureToSelect_).completeBaseName();
        pictureToSelect_ = name;
        const QList<QTreeWidgetItem*> found =
            lvList->findItems(name, Qt::MatchFixedString, 0);  // exact, without regard to case
        if (found.isEmpty()) {
            return;
        }
        QTreeWidgetItem* item = found.constFirst();
        lvList->scrollToItem(item);
        item->setSelected(false);
        selectedPictureCaption_.clear();
        item->setSelected(true);
        pictureToSelect_.clear();
        return;
    }
    SelectFirstIfNone(lvList);
}

}  // namespace vorkel::gui
