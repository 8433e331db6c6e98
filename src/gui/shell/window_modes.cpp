// Window modes and geometry: "Minimize"/"Maximize" between the full-size and the compact window,
// snapping the compact window to the screen edges, storing place, size and splitter positions,
// and keeping the status bar's panels in step with the window.
#include <QGuiApplication>
#include <QLayout>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "core/app/session.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/shell/main_window.h"
#include "gui/shell/snapping.h"
#include "gui/wallpaper/picture_options_panel.h"
#include "gui/widgets/status_panels.h"

namespace vorkel::gui {

QMargins TForm_main::FrameMargins() const {
    const QWindow* window = windowHandle();
    return window != nullptr ? window->frameMargins() : QMargins();
}

void TForm_main::ApplyOuterSize(int width, int height) {
    const QMargins frame = FrameMargins();
    resize(width - frame.left() - frame.right(), height - frame.top() - frame.bottom());
    pendingOuterSize_ = frame.isNull() ? QSize(width, height) : QSize();
}

QSize TForm_main::OuterSize() const {
    // Until the frame is known the window holds the outer size as its own; the frame added to it
    // is not part of the size asked for. A size given since (by the user) ends that.
    if (pendingOuterSize_.isValid() && size() == pendingOuterSize_) {
        return pendingOuterSize_;
    }
    return frameGeometry().size();
}

void TForm_main::ApplyPendingOuterSize() {
    const QMargins frame = FrameMargins();
    if (!pendingOuterSize_.isValid() || frame.isNull() || compactMode) {
        return;  // still unframed, or compact: tried again later, or given anew by "Maximize"
    }
    const QSize outer = pendingOuterSize_;
    pendingOuterSize_ = QSize();
    if (size() == outer) {
        resize(outer.width() - frame.left() - frame.right(),
               outer.height() - frame.top() - frame.bottom());
    }
}

namespace {

// Gives one pane of a splitter its size and the other the rest. While the window has not been
// laid out yet the size is kept as the pane's preferred size, which the first layout gives it
// (the other pane takes up the stretch).
void SetPaneSize(QSplitter* splitter, int pane, int size) {
    const int total =
        (splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height()) -
        splitter->handleWidth();
    if (splitter->isVisible() && total > size) {
        const int first = pane == 0 ? size : total - size;
        splitter->setSizes({first, total - first});
    } else {
        splitter->setSizes(pane == 0 ? QList<int>{size, 1} : QList<int>{1, size});
    }
}

}  // namespace

void TForm_main::SetPanLeftWidth(int width) {
    panLeftWidth_ = width;
    SetPaneSize(sCatList, 0, width);
}

void TForm_main::SetPanShowHeight(int height) {
    panShowHeight_ = height;
    SetPaneSize(catalogue_->sCatIm, 1, height);
}

int TForm_main::PanLeftWidth() const {
    return catalogue_->pan_left->isVisible() ? catalogue_->pan_left->width() : panLeftWidth_;
}

int TForm_main::PanShowHeight() const {
    return catalogue_->pan_show->isVisible() ? catalogue_->pan_show->height() : panShowHeight_;
}

void TForm_main::tbMiniClick() {
    gate_.Close();
    SetAlphaBlend(false);
    // The full window's outer size, also when its frame came too late to be taken off yet.
    const QSize outer = OuterSize();
    pendingOuterSize_ = QSize();
    fullHeight = outer.height();
    ShowCompactLayout();
    pMain->hide();

    int clientWidth = 0;
    for (QWidget* child : tbMain->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden()) {
            clientWidth += child->width();
        }
    }
    const int clientHeight =
        tbMain->sizeHint().height() + pictureOptions_->tbPropMini->sizeHint().height();
    fullWidth = outer.width();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(clientWidth, clientHeight);

    gate_.Open();
    compactMode = true;
    setFixedSize(clientWidth, clientHeight);  // the compact window is not resized by its frame
}

void TForm_main::tbMaxiClick() {
    justMini = false;
    session_->SetJustMini(false);
    SaveSettings();
    compactMode = false;
    gate_.Close();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    pMain->show();
    ApplyOuterSize(fullWidth, fullHeight);
    ShowPreviewLayout();
    SetAlphaBlend(true);
    gate_.Open();
    catalogue_->pan_showResize();  // the pane came back at the full window's size
    pcMainChange();
}

void TForm_main::WMMove() {
    if (!compactMode || inSnap_) {
        return;
    }
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QMargins frame = FrameMargins();
    const QRect outer = frameGeometry();
    const QPoint snapped = SnapCompactWindow(outer.topLeft(), outer.size(), screen->size(),
                                             frame.left(), frame.bottom());
    if (snapped != outer.topLeft()) {
        inSnap_ = true;
        move(snapped);
        inSnap_ = false;
    }
}

void TForm_main::WMExitSizeMove() {
    if (!compactMode) {
        catalogue_->FillFolderList();
        fullLeft = x();
        fullTop = y();
        WriteGeometry();
    } else {
        leftMini = x();
        topMini = y();
        session_->SetCompactCorner(QPoint(leftMini, topMini));
    }
    SaveSettings();
}

void TForm_main::FormResize() {
    const int n = sbMain->panelCount();
    if (compactMode || n < 3) {
        return;
    }
    int used = 0;
    for (int i = 0; i <= n - 3; ++i) {
        used += sbMain->panelWidth(i);
    }
    sbMain->setPanelWidth(n - 2, width() - used - 2 * (n - 2) - 5);
}

void TForm_main::pcMainChange() {
    catalogue_->tsMon->setVisible(pcMain->currentIndex() == 0);
}

void TForm_main::LayOutStatusBar() {
    sbMain->setPanelWidth(0, PanLeftWidth() + 4);
    sbMain->setPanelWidth(1, catalogue_->tsMon->width() + 4);
    catalogue_->PlaceMonitorTabs();
    FormResize();
}

void TForm_main::sCatListMoved() {
    panLeftWidth_ = catalogue_->pan_left->width();
    session_->SetCatalogueSplitter(panLeftWidth_);
    SaveSettings();
    sbMain->setPanelWidth(0, panLeftWidth_ + 4);
    catalogue_->tsMon->move(sbMain->panelWidth(0) + 1, catalogue_->tsMon->y());
    FormResize();
}

void TForm_main::sCatImMoved() {
    panShowHeight_ = PanShowHeight();
    session_->SetPaneSplitter(panShowHeight_);
    SaveSettings();
}

void TForm_main::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (event->spontaneous()) {
        ApplyPendingOuterSize();  // framing the window moves it
    }
    WMMove();
    if (event->spontaneous() && isVisible() && !inSnap_) {
        sizeMoveSettle_->start();
    }
}

void TForm_main::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
    if (event->spontaneous() && isVisible()) {
        sizeMoveSettle_->start();
    }
}

void TForm_main::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (pendingOuterSize_.isValid()) {
        // The frame is known only once the window manager has framed the window.
        QTimer::singleShot(200, this, &TForm_main::ApplyPendingOuterSize);
    }
}

}  // namespace vorkel::gui
