// Window modes and geometry: the three layouts, "Minimize"/"Maximize" between the full-size and
// the compact window, snapping the compact window to the screen edges, storing place, size and
// splitter positions, and keeping the status bar's panels in step with the window.
#include "gui/shell/window_modes.h"

#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include "core/app/app_settings.h"
#include "core/app/session.h"
#include "gui/catalogue/catalogue_panel.h"
#include "gui/catalogue/picture_lists.h"
#include "gui/catalogue/picture_pane.h"
#include "gui/shell/snapping.h"
#include "gui/widgets/failure_box.h"
#include "gui/widgets/refresh_gate.h"
#include "gui/widgets/splitter_pane.h"
#include "gui/widgets/status_panels.h"

namespace vorkel::gui {

WindowModes::WindowModes(QWidget& window, app::Session& session, RefreshGate& gate,
                         CataloguePanel& catalogue, Controls controls, int moveSettleMs)
    : QObject(&window),
      window_(window),
      session_(session),
      gate_(gate),
      catalogue_(catalogue),
      controls_(controls) {
    window_.move(fullLeft, fullTop);
    SetPanLeftWidth(panLeftWidth_);
    SetPanShowHeight(panShowHeight_);

    sizeMoveSettle_ = new QTimer(this);
    sizeMoveSettle_->setSingleShot(true);
    sizeMoveSettle_->setInterval(moveSettleMs);
    connect(sizeMoveSettle_, &QTimer::timeout, this, &WindowModes::WMExitSizeMove);
    connect(controls_.pcMain, &QTabWidget::currentChanged, this, &WindowModes::pcMainChange);
    connect(controls_.sCatList, &QSplitter::splitterMoved, this, &WindowModes::sCatListMoved);
    connect(&catalogue_, &CataloguePanel::paneSplitterMoved, this, &WindowModes::sCatImMoved);
}

WindowModes::~WindowModes() = default;

// --- start-up and closing ---------------------------------------------------------------------

void WindowModes::Reset() {
    compactMode = false;
    justMini = false;
    leftMini = 0;
    topMini = 0;
    fullLeft = window_.x();
    fullTop = window_.y();
    controls_.pcMain->setCurrentIndex(0);
    ShowNormalLayout();
}

void WindowModes::ApplyStartupGeometry(const app::ControlValues& stored,
                                       const app::ControlValues& fitted) {
    storedCorner_ = QPoint(stored.left, stored.top);
    storedOuterSize_ = QSize(stored.width, stored.height);
    fittedAtStart_ = QRect(fitted.left, fitted.top, fitted.width, fitted.height);
    window_.move(fittedAtStart_.topLeft());
    ApplyOuterSize(fittedAtStart_.width(), fittedAtStart_.height());
    fullLeft = fittedAtStart_.left();
    fullTop = fittedAtStart_.top();
    SetPanLeftWidth(fitted.posVertSplitter);
    SetPanShowHeight(fitted.posGorSplitter);
    leftMini = fitted.leftMini;
    topMini = fitted.topMini;
    justMini = fitted.justMini != 0;
}

void WindowModes::PutDesignedGeometry(app::ControlValues& designed) const {
    designed.posVertSplitter = PanLeftWidth();
    designed.posGorSplitter = PanShowHeight();
    designed.left = window_.x();
    designed.top = window_.y();
    designed.height = window_.frameGeometry().height();
    designed.width = window_.frameGeometry().width();
}

void WindowModes::WriteGeometry() {
    const QRect outer(window_.pos(), OuterSize());
    if (!compactMode && outer == fittedAtStart_) {
        // Not moved since start-up: the stored geometry stays as it was.
        session_.SetWindowGeometry(storedCorner_, storedOuterSize_);
        return;
    }
    session_.SetWindowGeometry(compactMode ? QPoint(fullLeft, fullTop) : outer.topLeft(),
                               compactMode ? QSize(fullWidth, fullHeight) : outer.size());
}

void WindowModes::StoreJustMini() {
    justMini = true;
    session_.SetJustMini(true);
    SaveSettings();
}

void WindowModes::SaveSettings() {
    ShowFailure(&window_, session_.SaveSettings());
}

// --- layouts and modes ------------------------------------------------------------------------

void WindowModes::ShowLayout(WindowLayout layout) {
    if (layout == WindowLayout::Preview) {
        window_.move(fullLeft, fullTop);
    } else if (layout == WindowLayout::Compact) {
        fullLeft = window_.x();
        fullTop = window_.y();
    }
    for (const QString& name : LayoutControlNames()) {
        const std::optional<bool> visible = LayoutVisibility(layout, name);
        if (!visible) {
            continue;
        }
        if (auto* control = window_.findChild<QWidget*>(name)) {
            control->setVisible(*visible);
        }
    }
    if (layout == WindowLayout::Compact) {
        window_.move(leftMini, topMini);
    }
}

void WindowModes::SetAlphaBlend(bool on) {
    window_.setWindowOpacity(on ? 150.0 / 255.0 : 1.0);
}

void WindowModes::tbMiniClick() {
    gate_.Close();
    SetAlphaBlend(false);
    // The full window's outer size, also when its frame came too late to be taken off yet.
    const QSize outer = OuterSize();
    pendingOuterSize_ = QSize();
    fullHeight = outer.height();
    ShowCompactLayout();
    controls_.pMain->hide();

    int clientWidth = 0;
    for (QWidget* child :
         controls_.tbMain->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden()) {
            clientWidth += child->width();
        }
    }
    const int clientHeight =
        controls_.tbMain->sizeHint().height() + controls_.tbPropMini->sizeHint().height();
    fullWidth = outer.width();
    window_.setMinimumSize(0, 0);
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_.resize(clientWidth, clientHeight);

    gate_.Open();
    compactMode = true;
    // The compact window is not resized by its frame.
    window_.setFixedSize(clientWidth, clientHeight);
}

void WindowModes::tbMaxiClick() {
    justMini = false;
    session_.SetJustMini(false);
    SaveSettings();
    compactMode = false;
    gate_.Close();
    window_.setMinimumSize(0, 0);
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    controls_.pMain->show();
    ApplyOuterSize(fullWidth, fullHeight);
    ShowPreviewLayout();
    SetAlphaBlend(true);
    gate_.Open();
    catalogue_.pane().pan_showResize();  // the pane came back at the full window's size
    pcMainChange();
}

// --- the window's frame and outer size --------------------------------------------------------

QMargins WindowModes::FrameMargins() const {
    const QWindow* window = window_.windowHandle();
    return window != nullptr ? window->frameMargins() : QMargins();
}

void WindowModes::ApplyOuterSize(int width, int height) {
    const QMargins frame = FrameMargins();
    window_.resize(width - frame.left() - frame.right(), height - frame.top() - frame.bottom());
    pendingOuterSize_ = frame.isNull() ? QSize(width, height) : QSize();
}

QSize WindowModes::OuterSize() const {
    // Until the frame is known the window holds the outer size as its own; the frame added to it
    // is not part of the size asked for. A size given since (by the user) ends that.
    if (pendingOuterSize_.isValid() && window_.size() == pendingOuterSize_) {
        return pendingOuterSize_;
    }
    return window_.frameGeometry().size();
}

void WindowModes::ApplyPendingOuterSize() {
    const QMargins frame = FrameMargins();
    if (!pendingOuterSize_.isValid() || frame.isNull() || compactMode) {
        return;  // still unframed, or compact: tried again later, or given anew by "Maximize"
    }
    const QSize outer = pendingOuterSize_;
    pendingOuterSize_ = QSize();
    if (window_.size() == outer) {
        window_.resize(outer.width() - frame.left() - frame.right(),
                       outer.height() - frame.top() - frame.bottom());
    }
}

// --- splitters and the status bar -------------------------------------------------------------

void WindowModes::SetPanLeftWidth(int width) {
    panLeftWidth_ = width;
    SetSplitterPaneSize(controls_.sCatList, 0, width);
}

void WindowModes::SetPanShowHeight(int height) {
    panShowHeight_ = height;
    catalogue_.SetPaneHeight(height);
}

int WindowModes::PanLeftWidth() const {
    const QWidget* left = catalogue_.LeftColumn();
    return left->isVisible() ? left->width() : panLeftWidth_;
}

int WindowModes::PanShowHeight() const {
    return catalogue_.pane().Height(panShowHeight_);
}

void WindowModes::FormResize() {
    StatusPanels* sbMain = controls_.sbMain;
    const int n = sbMain->panelCount();
    if (compactMode || n < 3) {
        return;
    }
    int used = 0;
    for (int i = 0; i <= n - 3; ++i) {
        used += sbMain->panelWidth(i);
    }
    sbMain->setPanelWidth(n - 2, window_.width() - used - 2 * (n - 2) - 5);
}

void WindowModes::pcMainChange() {
    catalogue_.pictures().ShowMonitorTabs(controls_.pcMain->currentIndex() == 0);
}

void WindowModes::LayOutStatusBar() {
    controls_.sbMain->setPanelWidth(0, PanLeftWidth() + 4);
    controls_.sbMain->setPanelWidth(1, catalogue_.pictures().MonitorTabsWidth() + 4);
    catalogue_.pictures().PlaceMonitorTabs();
    FormResize();
}

void WindowModes::sCatListMoved() {
    panLeftWidth_ = catalogue_.LeftColumn()->width();
    session_.SetCatalogueSplitter(panLeftWidth_);
    SaveSettings();
    controls_.sbMain->setPanelWidth(0, panLeftWidth_ + 4);
    catalogue_.pictures().MoveMonitorTabsTo(controls_.sbMain->panelWidth(0) + 1);
    FormResize();
}

void WindowModes::sCatImMoved() {
    panShowHeight_ = PanShowHeight();
    session_.SetPaneSplitter(panShowHeight_);
    SaveSettings();
}

// --- moving and sizing ------------------------------------------------------------------------

void WindowModes::WMMove() {
    if (!compactMode || inSnap_) {
        return;
    }
    const QScreen* screen =
        window_.screen() != nullptr ? window_.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QMargins frame = FrameMargins();
    const QRect outer = window_.frameGeometry();
    const QPoint snapped = SnapCompactWindow(outer.topLeft(), outer.size(), screen->size(),
                                             frame.left(), frame.bottom());
    if (snapped != outer.topLeft()) {
        inSnap_ = true;
        window_.move(snapped);
        inSnap_ = false;
    }
}

void WindowModes::WMExitSizeMove() {
    if (!compactMode) {
        catalogue_.pictures().FillFolderList();
        fullLeft = window_.x();
        fullTop = window_.y();
        WriteGeometry();
    } else {
        leftMini = window_.x();
        topMini = window_.y();
        session_.SetCompactCorner(QPoint(leftMini, topMini));
    }
    SaveSettings();
}

void WindowModes::Moved(const QMoveEvent& event) {
    if (event.spontaneous()) {
        ApplyPendingOuterSize();  // framing the window moves it
    }
    WMMove();
    if (event.spontaneous() && window_.isVisible() && !inSnap_) {
        sizeMoveSettle_->start();
    }
}

void WindowModes::Resized(const QResizeEvent& event) {
    FormResize();
    if (event.spontaneous() && window_.isVisible()) {
        sizeMoveSettle_->start();
    }
}

void WindowModes::Shown() {
    if (pendingOuterSize_.isValid()) {
        // The frame is known only once the window manager has framed the window.
        QTimer::singleShot(200, this, &WindowModes::ApplyPendingOuterSize);
    }
}

}  // namespace vorkel::gui
