#include "gui/wallpaper/preview_controller.h"

#include <utility>

#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include "core/app/session.h"
#include "gui/wallpaper/preview_window.h"
#include "gui/widgets/refresh_gate.h"
#include "gui/widgets/wait_beside.h"
#include "gui/widgets/wait_cursor.h"

namespace vorkel::gui {
namespace {

bool IsPictureThere(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// A composition as an image that takes over its memory, without a copy. A composition is opaque:
// as RGB32 it is blitted, not blended.
QImage ImageOwning(imaging::Bitmap32&& bitmap) {
    if (bitmap.isEmpty()) {
        return {};
    }
    auto* owned = new imaging::Bitmap32(std::move(bitmap));
    return QImage(
        reinterpret_cast<uchar*>(owned->data()), owned->width(), owned->height(),
        static_cast<qsizetype>(owned->width()) * static_cast<qsizetype>(sizeof(std::uint32_t)),
        QImage::Format_RGB32, [](void* memory) { delete static_cast<imaging::Bitmap32*>(memory); },
        owned);
}

// The screen the main window is on (the primary one before it was shown).
QScreen* ScreenOf(const QWidget* window) {
    QScreen* screen = window != nullptr ? window->screen() : nullptr;
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

void PreviewController::ShowPreviewMode(bool on) {
    // The button's handler switches preview mode; showing the mode does not run it.
    const QSignalBlocker quiet(tbPreviewWall_);
    tbPreviewWall_->setChecked(on);
}

PreviewController::PreviewController(app::Session& session, RefreshGate& gate,
                                     QToolButton* tbPreviewWall, PreviewWindowHooks hooks,
                                     QWidget* window)
    : QObject(window),
      session_(session),
      gate_(gate),
      tbPreviewWall_(tbPreviewWall),
      hooks_(std::move(hooks)),
      window_(window) {
    form_preview = new Tform_preview(window);
    tbPreviewWall_->setCheckable(true);
    connect(form_preview->im_preview, &PreviewImage::clicked, this,
            &PreviewController::im_previewClick);
    connect(&session_, &app::Session::pictureOptionsChanged, this,
            &PreviewController::RedrawPreview);
}

PreviewController::~PreviewController() = default;

void PreviewController::ShowPreview(const QString& path) {
    // A prepared composition of another picture is dropped (it ends beside, unread).
    QFuture<app::Composition> prepared = std::exchange(prepared_, {});
    if (!IsPictureThere(path)) {
        return;
    }
    // The window may have gone to another screen since the composition was started.
    const QSize size = PreviewSize();
    const bool ready = prepared.isValid() && preparedPath_ == path && preparedSize_ == size;
    // Composed beside the window's thread: the window goes on painting while it waits.
    app::Composition composition = WaitBeside(
        ready ? prepared : QtConcurrent::run(session_.ScreenCompositionWork(path, size)));
    ShowImage(ImageOwning(std::move(composition.bitmap)));
}

void PreviewController::PrepareRedraw(const QString& path) {
    prepared_ = {};
    if (!previewMode || !IsPictureThere(path)) {
        return;
    }
    preparedSize_ = PreviewSize();
    prepared_ = QtConcurrent::run(session_.ScreenCompositionWork(path, preparedSize_));
    preparedPath_ = path;
}

QSize PreviewController::PreviewSize() const {
    return Tform_preview::PixelSize(ScreenOf(window_));
}

void PreviewController::ShowComposition(const app::Composition& composition) {
    ShowImage(ImageOwning(imaging::Bitmap32(composition.bitmap)));
}

void PreviewController::ShowImage(QImage image) {
    QScreen* screen = ScreenOf(window_);
    // One composed pixel to one physical pixel of the screen.
    image.setDevicePixelRatio(screen != nullptr ? screen->devicePixelRatio() : 1.0);
    form_preview->im_preview->SetComposition(std::move(image));
    form_preview->ShowOn(screen);
}

void PreviewController::RedrawPreview() {
    if (previewMode) {
        ShowPreview(hooks_.currentPicture());
    }
}

void PreviewController::RaisePreviewUnderWindow() {
    form_preview->raise();
    window_->raise();
    window_->activateWindow();
}

bool PreviewController::ApplyWallpaper(const QString& path) {
    const WaitCursor wait;
    if (!IsPictureThere(path)) {
        hooks_.tell(path.isEmpty()
                        ? tr("No picture is selected: select one in the list to apply it.")
                        : tr("The picture is no longer there: %1").arg(path));
        return false;
    }
    hooks_.showFirstPage();
    const bool gateWasOpen = gate_.IsOpen();
    gate_.Close();

    // Composed for the screen the preview is shown on (the session composes the wallpaper anew
    // where that differs from the screen it is made for), beside the window's thread: the window
    // goes on painting meanwhile.
    const app::Composition composition =
        WaitBeside(QtConcurrent::run(session_.ScreenCompositionWork(path, PreviewSize())));
    // A picture that is there but does not load (damaged, unreadable, too large) is refused with
    // the reason, as a missing one is: the white failure picture never replaces the wallpaper.
    if (!composition.composed) {
        if (gateWasOpen) {
            gate_.Open();
        }
        hooks_.tell(tr("The wallpaper was not changed: %1: %2")
                        .arg(QFileInfo(path).fileName(), composition.failure));
        return false;
    }
    ShowComposition(composition);
    RaisePreviewUnderWindow();
    hooks_.setTranslucent(true);

    bool goOn = true;
    if (session_.AskBeforeChange()) {
        goOn = QMessageBox::question(window_, QStringLiteral("Changing"), QStringLiteral("Really?"),
                                     QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Ok) == QMessageBox::Ok;
    }
    IoResult set = IoResult::Success();
    if (goOn) {
        set = session_.SetWallpaper(path, composition.bitmap);
    }

    // The window comes back in every case, before a refusal is told.
    hooks_.setTranslucent(false);
    form_preview->hide();
    window_->activateWindow();
    window_->setFocus();
    // A change by the timer under the question left the gate as it found it (closed).
    if (gateWasOpen) {
        gate_.Open();
    }
    if (!set) {
        QMessageBox::warning(window_, QStringLiteral("Vorkel"),
                             tr("The wallpaper was not changed: %1").arg(set.error));
        return false;
    }
    if (goOn) {
        Q_EMIT wallpaperApplied(path);
    }
    return goOn;
}

void PreviewController::sbChangeWallClick() {
    ApplyWallpaper(hooks_.currentPicture());
    if (previewMode) {
        sbPreviewWallClick();
    }
}

void PreviewController::lvListDblClick() {
    ApplyWallpaper(hooks_.currentPicture());
    if (previewMode) {
        // The preview was hidden for the moment of applying; preview mode goes on.
        ShowPreview(hooks_.currentPicture());
        RaisePreviewUnderWindow();
        hooks_.setTranslucent(!hooks_.compactMode());
    }
}

void PreviewController::sbPreviewWallClick() {
    const QString path = hooks_.currentPicture();
    if (!previewMode && path.isEmpty()) {
        ShowPreviewMode(false);
        hooks_.tell(tr("No picture is selected: select one in the list to preview it."));
        return;
    }
    const WaitCursor wait;
    if (previewMode) {
        LeavePreviewMode();
    } else {
        EnterPreviewMode(path);
    }
}

void PreviewController::EnterPreviewMode(const QString& path) {
    gate_.Close();
    previewMode = true;
    ShowPreviewMode(true);
    tbPreviewWall_->setToolTip(tr("Exit preview mode"));
    const bool compact = hooks_.justMini();
    if (compact) {
        ShowPreview(path);
        hooks_.tbMiniClick();
        window_->repaint();
    } else {
        hooks_.showLayout(true);
        ShowPreview(path);
    }
    RaisePreviewUnderWindow();
    if (!compact) {
        hooks_.setTranslucent(true);
    }
    gate_.Open();
}

void PreviewController::LeavePreviewMode() {
    if (hooks_.compactMode()) {
        hooks_.tbMaxiClick();
        hooks_.storeJustMini();
    }
    gate_.Close();
    previewMode = false;
    ShowPreviewMode(false);
    tbPreviewWall_->setToolTip(tr("Preview mode"));
    hooks_.showLayout(false);
    form_preview->hide();
    hooks_.setTranslucent(false);
    gate_.Open();
}

void PreviewController::im_previewClick() {
    const bool hidden = hooks_.mainHidden();
    hooks_.showMain(hidden);
}

}  // namespace vorkel::gui
