// Selecting a picture: it becomes the current picture and is drawn into the small pane.
#include <QLabel>
#include <QPixmap>
#include <QTreeWidget>

#include "core/app/session.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/widgets/refresh_gate.h"
#include "gui/widgets/wait_cursor.h"

namespace vorkel::gui {
namespace {
constexpr int kFullPathColumn = 6;
}  // namespace

void CataloguePanel::lvListSelectionChanged() {
    if (!gate_.IsOpen()) {
        return;
    }
    const QList<QTreeWidgetItem*> selected = lvList->selectedItems();
    // Several rows at once change neither the current picture nor the pane.
    if (selected.size() != 1 || selected.constFirst()->text(0) == selectedPictureCaption_) {
        return;
    }
    const QTreeWidgetItem* item = selected.constFirst();
    selectedPictureCaption_ = item->text(0);
    const WaitCursor wait;
    // A record without description has no full path: the pane shows the failure picture.
    currentPicturePath_ = item->text(kFullPathColumn);
    DrawPane(true);
    Q_EMIT currentPictureChanged(currentPicturePath_);
}

void CataloguePanel::DrawPane(bool nearest) {
    const QSize size = Image321->size();
    if (size.isEmpty()) {
        Image321->clear();
        return;
    }
    app::Composition pane = session_.ComposeForPane(currentPicturePath_, size, nearest);
    Image321->setPixmap(QPixmap::fromImage(pane.bitmap.toImage()));
}

}  // namespace vorkel::gui
