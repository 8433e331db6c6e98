#pragma once

#include <functional>

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>

#include "core/app/session.h"

class QToolButton;
class QWidget;

namespace vorkel::gui {

class RefreshGate;
class Tform_preview;

// What applying and preview mode ask of the main window; the window fills these in.
struct PreviewWindowHooks {
    std::function<QString()> currentPicture;   // the current picture path
    std::function<void()> showFirstPage;       // pcMain to "Pictures/Folders"
    std::function<void(bool)> setTranslucent;  // alpha blending on or off
    std::function<void(bool)> showLayout;      // true: ShowPreviewLayout, false: normal
    std::function<void()> tbMiniClick;         // into the compact window
    std::function<void()> tbMaxiClick;         // back from it (writes "JustMini" = "0")
    std::function<bool()> compactMode;
    std::function<bool()> justMini;
    std::function<void()> storeJustMini;  // justMini := true, "JustMini" = "1", saved
    std::function<bool()> mainHidden;
    std::function<void(bool)> showMain;        // true: show and raise; false: hide
    std::function<void(const QString&)> tell;  // why a command could not act (a message box)
    std::function<void(const QString&)> note;  // the status bar's message panel
};

// Applying the current picture (tbChangeWall, a double click in the picture list) and preview
// mode (tbPreviewWall): the full-screen preview window, its redrawing when a picture option
// changes, and its click that shows or hides the main window. Every composition comes from the
// session, so the preview, the pane, applying and a scheduled change never disagree.
class PreviewController : public QObject {
    Q_OBJECT

  public:
    PreviewController(app::Session& session, RefreshGate& gate, QToolButton* tbPreviewWall,
                      PreviewWindowHooks hooks, QWidget* window);
    ~PreviewController() override;

    Tform_preview* form_preview = nullptr;
    bool previewMode = false;

    // Composes `path` at the size of the screen the window is on (in physical pixels) onto the
    // preview window and shows it there; nothing for an empty path or a file that does not
    // exist. Raising it is the caller's.
    void ShowPreview(const QString& path);
    // While preview mode is on: the preview again with the current picture (an option changed).
    void RedrawPreview();
    // While preview mode is on: starts composing `path` for the preview on another thread, so
    // that it runs beside the pane's drawing; the next ShowPreview of `path` waits for it.
    void PrepareRedraw(const QString& path);

    // Composes, shows, asks "Really?" when "Ask for Change:" says so, sets the wallpaper; the
    // window and the preview are put back whatever happens and a refusal is shown with its
    // reason. True when the wallpaper was set.
    bool ApplyWallpaper(const QString& path);
    void sbChangeWallClick();
    void lvListDblClick();
    void sbPreviewWallClick();
    void im_previewClick();

  Q_SIGNALS:
    // A wallpaper was set by hand.
    void wallpaperApplied(const QString& path);

  private:
    void EnterPreviewMode(const QString& path);
    void LeavePreviewMode();
    void RaisePreviewUnderWindow();
    // tbPreviewWall pressed while preview mode is on.
    void ShowPreviewMode(bool on);
    // The size the preview is composed at: that of the screen it is shown on.
    QSize PreviewSize() const;
    void ShowComposition(const app::Composition& composition);
    // Shows `image` (a composition at the screen's physical pixels) on the preview window.
    void ShowImage(QImage image);

    app::Session& session_;
    RefreshGate& gate_;
    QToolButton* tbPreviewWall_;
    PreviewWindowHooks hooks_;
    QWidget* window_;
    // The composition PrepareRedraw started, its picture and its size.
    QFuture<app::Composition> prepared_;
    QString preparedPath_;
    QSize preparedSize_;
};

}  // namespace vorkel::gui
