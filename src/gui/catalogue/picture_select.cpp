// Selecting a picture: it becomes the current picture and is drawn into the small pane.
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QTreeView>
#include <QtConcurrent/QtConcurrentRun>

#include "core/app/session.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/picture_list_model.h"
#include "gui/widgets/refresh_gate.h"
#include "gui/widgets/status_panels.h"
#include "gui/widgets/wait_cursor.h"

namespace vorkel::gui {

void CataloguePanel::lvListSelectionChanged() {
    if (!gate_.IsOpen()) {
        return;
    }
    const QModelIndexList selected = lvList->selectionModel()->selectedRows();
    // Several rows at once change neither the current picture nor the pane.
    if (selected.size() != 1) {
        return;
    }
    const int row = selected.constFirst().row();
    const QString key = pictureModel->RowKey(row);
    if (key == selectedPictureKey_) {
        return;
    }
    selectedPictureKey_ = key;
    const WaitCursor wait;
    // A record without description has no full path: the pane shows the failure picture.
    currentPicturePath_ =
        pictureModel->HasDescription(row) ? pictureModel->FullPath(row) : QString();
    Q_EMIT currentPictureChanging(currentPicturePath_);
    DrawPane(true);
    Q_EMIT currentPictureChanged(currentPicturePath_);
}

void CataloguePanel::SelectPictureRow(int row) {
    const QModelIndex index = pictureModel->index(row, 0);
    lvList->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void CataloguePanel::DrawPane(bool nearest) {
    const QSize size = Image321->size();
    if (size.isEmpty()) {
        ClearPane();
        return;
    }
    // Composed at the screen's physical pixels, so the pane is sharp on a HiDPI screen, and
    // beside the window's thread: the window stays usable while a large picture decodes, the
    // pane's busy cursor saying that it works. A newer request replaces one still running.
    paneRatio_ = Image321->devicePixelRatioF();
    panePicture_ = currentPicturePath_;
    paneDrawnSize_ = size;
    paneFillColour_ = session_.FillColour();
    paneNearest_ = nearest;
    paneBusy_ = true;
    Image321->setCursor(Qt::BusyCursor);
    paneWork_->setFuture(QtConcurrent::run(
        session_.PaneCompositionWork(panePicture_, (QSizeF(size) * paneRatio_).toSize(), nearest)));
}

void CataloguePanel::ClearPane() {
    paneBusy_ = false;
    Image321->unsetCursor();
    Image321->clear();
}

void CataloguePanel::ShowPaneComposition() {
    if (!paneBusy_) {
        return;  // the pane was cleared meanwhile
    }
    paneBusy_ = false;
    Image321->unsetCursor();
    const app::Composition pane = paneWork_->result();
    QPixmap pixmap = QPixmap::fromImage(pane.bitmap.toImage());
    pixmap.setDevicePixelRatio(paneRatio_);
    Image321->setPixmap(pixmap);
    // Why the picture is not shown goes to the status bar; it gives way once one is shown.
    const QString message =
        pane.composed || panePicture_.isEmpty()
            ? QString()
            : QFileInfo(panePicture_).fileName() + QStringLiteral(": ") + pane.failure;
    if (statusBar_ != nullptr &&
        (!message.isEmpty() || statusBar_->panelText(kMessagePanel) == paneMessage_)) {
        statusBar_->setPanelText(kMessagePanel, message);
    }
    paneMessage_ = message;
    // Resized while it was composed (the window laid out meanwhile): drawn again at its size.
    pan_showResize();
}

void CataloguePanel::pan_showResize() {
    if (gate_.IsOpen() && !Image321->pixmap().isNull() && Image321->size() != paneDrawnSize_) {
        DrawPane(false);
    }
}

}  // namespace vorkel::gui
