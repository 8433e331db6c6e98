#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QSize>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace vorkel::app {
class Session;
struct Composition;
}  // namespace vorkel::app

namespace vorkel::gui {

class RefreshGate;
class StatusPanels;

// The small preview pane `pan_show` (its picture `Image321`) under the category list: the current
// picture fitted on the fill colour, composed beside the window's thread (PaneBusy until shown),
// drawn anew when the pane changes size or the fill colour changes.
class PicturePane : public QObject {
    Q_OBJECT

  public:
    // Builds the pane as a child of `parent`; why a picture is not shown goes to `statusBar`.
    PicturePane(app::Session& session, RefreshGate& gate, StatusPanels* statusBar, QWidget* parent);
    ~PicturePane() override;

    // `path` fitted on the fill colour (Nearest for a new selection, the chosen filter for a
    // resize); the failure picture for an empty or unreadable path. Composed beside the window's
    // thread: the pane shows it once done (PaneBusy until then).
    void DrawPane(const QString& path, bool nearest);
    // The pane blank; a composition still running for it is dropped.
    void ClearPane();
    bool PaneBusy() const { return paneBusy_; }
    // The pane changed size: while the gate is open and the pane shows a picture drawn at another
    // size, it is drawn anew at its size with the chosen filter.
    void pan_showResize();
    // The pane's height: its own while shown, otherwise `hidden`.
    int Height(int hidden) const;

  private:
    // The composition is done: shown, and why a picture is not shown is said.
    void ShowPaneComposition();

    app::Session& session_;
    RefreshGate& gate_;
    StatusPanels* statusBar_;
    QFrame* pan_show_ = nullptr;
    QLabel* Image321_ = nullptr;
    QString paneMessage_;        // what the pane last put into the status bar
    qint32 paneFillColour_ = 0;  // the fill colour the pane was last drawn on
    bool paneNearest_ = true;    // whether it was last drawn with Nearest
    // The composition running beside the window's thread, and what it was asked for.
    QFutureWatcher<app::Composition>* paneWork_ = nullptr;
    bool paneBusy_ = false;
    QString panePicture_;
    qreal paneRatio_ = 1.0;
    QSize paneDrawnSize_;  // the pane's size when it was last drawn
};

}  // namespace vorkel::gui
