// The small preview pane: composing the current picture for it beside the window's thread and
// showing the result.
#include "gui/catalogue/picture_pane.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "core/app/session.h"
#include "gui/widgets/refresh_gate.h"
#include "gui/widgets/resize_watch.h"
#include "gui/widgets/status_panels.h"

namespace vorkel::gui {

PicturePane::PicturePane(app::Session& session, RefreshGate& gate, StatusPanels* statusBar,
                         QWidget* parent)
    : QObject(parent), session_(session), gate_(gate), statusBar_(statusBar) {
    pan_show_ = new QFrame(parent);
    pan_show_->setObjectName(QStringLiteral("pan_show"));
    pan_show_->setAccessibleName(tr("Picture preview"));
    pan_show_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pan_show_->setAutoFillBackground(true);
    QPalette white = pan_show_->palette();
    white.setColor(QPalette::Window, Qt::white);
    pan_show_->setPalette(white);
    pan_show_->setMinimumHeight(20);
    auto* showLayout = new QVBoxLayout(pan_show_);
    showLayout->setContentsMargins(1, 1, 1, 1);
    Image321_ = new QLabel(pan_show_);
    Image321_->setObjectName(QStringLiteral("Image321"));
    Image321_->setAlignment(Qt::AlignCenter);
    // The pane follows the panel's size, never the picture's.
    Image321_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    showLayout->addWidget(Image321_);

    WatchResize(Image321_, [this] { pan_showResize(); });
    paneWork_ = new QFutureWatcher<app::Composition>(this);
    connect(paneWork_, &QFutureWatcherBase::finished, this, &PicturePane::ShowPaneComposition);
    // The pane lies on the fill colour: a new colour draws it again at once.
    connect(&session_, &app::Session::pictureOptionsChanged, this, [this] {
        if ((!Image321_->pixmap().isNull() || paneBusy_) &&
            session_.FillColour() != paneFillColour_) {
            DrawPane(panePicture_, paneNearest_);
        }
    });
}

PicturePane::~PicturePane() = default;

int PicturePane::Height(int hidden) const {
    return pan_show_->isVisible() ? pan_show_->height() : hidden;
}

void PicturePane::DrawPane(const QString& path, bool nearest) {
    const QSize size = Image321_->size();
    if (size.isEmpty()) {
        ClearPane();
        return;
    }
    // Composed at the screen's physical pixels, so the pane is sharp on a HiDPI screen, and
    // beside the window's thread: the window stays usable while a large picture decodes, the
    // pane's busy cursor saying that it works. A newer request replaces one still running.
    paneRatio_ = Image321_->devicePixelRatioF();
    panePicture_ = path;
    paneDrawnSize_ = size;
    paneFillColour_ = session_.FillColour();
    paneNearest_ = nearest;
    paneBusy_ = true;
    Image321_->setCursor(Qt::BusyCursor);
    paneWork_->setFuture(QtConcurrent::run(
        session_.PaneCompositionWork(panePicture_, (QSizeF(size) * paneRatio_).toSize(), nearest)));
}

void PicturePane::ClearPane() {
    paneBusy_ = false;
    Image321_->unsetCursor();
    Image321_->clear();
}

void PicturePane::ShowPaneComposition() {
    if (!paneBusy_) {
        return;  // the pane was cleared meanwhile
    }
    paneBusy_ = false;
    Image321_->unsetCursor();
    const app::Composition pane = paneWork_->result();
    QPixmap pixmap = QPixmap::fromImage(pane.bitmap.toImage());
    pixmap.setDevicePixelRatio(paneRatio_);
    Image321_->setPixmap(pixmap);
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

void PicturePane::pan_showResize() {
    if (gate_.IsOpen() && !Image321_->pixmap().isNull() && Image321_->size() != paneDrawnSize_) {
        DrawPane(panePicture_, false);
    }
}

}  // namespace vorkel::gui
