// The tab set "Pictures" / "Monitoring folders" on the status bar, and the progress bar's place.
#include <QFileInfo>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>

#include "gui/shell/main_window.h"
#include "gui/shell/status_panels.h"

namespace vorkel::gui {
namespace {

void SelectFirstIfNone(QTreeWidget* list) {
    if (list->selectedItems().isEmpty() && list->topLevelItemCount() > 0) {
        list->topLevelItem(0)->setSelected(true);
    }
}

}  // namespace

void TForm_main::SetUpProgressBar(QProgressBar* bar, int maximum) {
    bar->setParent(sbMain);
    bar->setGeometry(1, 1, sbMain->panelWidth(0) - 4, sbMain->height() - 2);
    bar->setTextVisible(false);
    bar->hide();
    bar->setMinimum(0);
    bar->setMaximum(maximum);
    bar->setValue(0);
}

void TForm_main::SetMonitorTabs(int type) {
    tsMon->setGeometry(sbMain->panelWidth(0) + 1, -1, tsMon->width(), sbMain->height());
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

void TForm_main::tsMonChange(int index) {
    if (index == 0) {
        lvList->show();
        lvSpy->hide();
    } else if (index == 1) {
        lvList->hide();
        lvSpy->show();
        FillFolderList();
        SelectFirstIfNone(lvSpy);
    }
    if (!pictureToSelect.isEmpty()) {
        // A picture just dropped onto the category is selected and shown.
        const QString name = QFileInfo(pictureToSelect).completeBaseName();
        pictureToSelect = name;
        const QList<QTreeWidgetItem*> found =
            lvList->findItems(name, Qt::MatchFixedString, 0);  // exact, without regard to case
        if (found.isEmpty()) {
            return;
        }
        QTreeWidgetItem* item = found.constFirst();
        lvList->scrollToItem(item);
        item->setSelected(false);
        selectedPictureCaption.clear();
        item->setSelected(true);
        pictureToSelect.clear();
        return;
    }
    SelectFirstIfNone(lvList);
}

}  // namespace vorkel::gui
