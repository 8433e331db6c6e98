#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "core/app/app_settings.h"
#include "gui/shell/layout_table.h"

class QMoveEvent;
class QResizeEvent;
class QSplitter;
class QTabWidget;
class QTimer;
class QWidget;

namespace vorkel::app {
class Session;
}

namespace vorkel::gui {

class CataloguePanel;
class RefreshGate;
class StatusPanels;

// The main window's modes and geometry: the three layouts (normal, preview, compact), "Minimize"
// and "Maximize" between the full-size and the compact window, snapping the compact window to the
// screen edges, the splitters `sCatList` and `sCatIm`, the window's place and size as stored and
// as held to today's desktop, and the status bar's panels kept in step with the window.
class WindowModes : public QObject {
    Q_OBJECT

  public:
    // The window's controls the modes show, hide and measure.
    struct Controls {
        QWidget* tbMain = nullptr;
        QWidget* tbPropMini = nullptr;
        QWidget* pMain = nullptr;
        QSplitter* sCatList = nullptr;
        QTabWidget* pcMain = nullptr;
        StatusPanels* sbMain = nullptr;
    };

    // `moveSettleMs`: the quiet time after a move or resize that counts as its end.
    WindowModes(QWidget& window, app::Session& session, RefreshGate& gate,
                CataloguePanel& catalogue, Controls controls, int moveSettleMs);
    ~WindowModes() override;

    // --- state --------------------------------------------------------------------------------
    bool compactMode = false;
    bool justMini = false;
    int leftMini = 0;
    int topMini = 0;
    int fullLeft = 220;
    int fullTop = 131;
    int fullWidth = 0;
    int fullHeight = 0;

    // --- start-up and closing -----------------------------------------------------------------
    // The state of a start: the full-size window where it stands, the normal layout.
    void Reset();
    // The geometry read at start-up (`stored`) and as held to today's desktop (`fitted`).
    void ApplyStartupGeometry(const app::ControlValues& stored, const app::ControlValues& fitted);
    // The designed splitter positions and geometry into `designed`.
    void PutDesignedGeometry(app::ControlValues& designed) const;
    // The place and size into the settings (not yet saved): the stored ones while the window was
    // not moved since start-up, the full-size window's while compact.
    void WriteGeometry();
    // "JustMini" := 1: preview mode left the window compact.
    void StoreJustMini();

    // --- layouts and modes --------------------------------------------------------------------
    void ShowLayout(WindowLayout layout);
    void ShowNormalLayout() { ShowLayout(WindowLayout::Normal); }
    void ShowPreviewLayout() { ShowLayout(WindowLayout::Preview); }
    void ShowCompactLayout() { ShowLayout(WindowLayout::Compact); }
    void tbMiniClick();
    void tbMaxiClick();
    void SetAlphaBlend(bool on);

    // --- moving, sizing, splitters ------------------------------------------------------------
    void WMMove();
    void WMExitSizeMove();
    void FormResize();
    void pcMainChange();
    void sCatListMoved();
    void sCatImMoved();
    void LayOutStatusBar();
    void SetPanLeftWidth(int width);
    void SetPanShowHeight(int height);
    int PanLeftWidth() const;
    int PanShowHeight() const;
    // The real window frame: left/right and top/bottom border thickness and the caption height.
    QMargins FrameMargins() const;

    // --- the window's events ------------------------------------------------------------------
    void Moved(const QMoveEvent& event);
    void Resized(const QResizeEvent& event);
    void Shown();

  private:
    // Sizes the window so that its frame has the outer size given; before the window is framed
    // the size is held as the window's own and taken as the outer size (OuterSize) until the
    // frame is known, when ApplyPendingOuterSize takes the frame off.
    void ApplyOuterSize(int width, int height);
    QSize OuterSize() const;
    void ApplyPendingOuterSize();
    // Saves the settings file; a failure is shown and the next save writes the change.
    void SaveSettings();

    QWidget& window_;
    app::Session& session_;
    RefreshGate& gate_;
    CataloguePanel& catalogue_;
    Controls controls_;
    int panLeftWidth_ = 193;
    int panShowHeight_ = 115;
    QTimer* sizeMoveSettle_ = nullptr;
    QSize pendingOuterSize_;
    bool inSnap_ = false;
    // The geometry read at start-up and the one it was held to on this desktop: until the window
    // is moved or resized, the stored one is written back (a monitor that is off today loses
    // nothing).
    QPoint storedCorner_;
    QSize storedOuterSize_;
    QRect fittedAtStart_;
};

}  // namespace vorkel::gui
