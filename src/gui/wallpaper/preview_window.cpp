/*
 * Shows a composition full screen. PreviewImage keeps one QImage and paints it at its top-left,
 * filling whatever the image does not reach with white, and emits clicked on a left-button release
 * or double click. Tform_preview is a frameless top-level white window whose only content is that
 * image, with no margins. PixelSize turns a screen's logical geometry and device pixel ratio into
 * the physical size a composition is made at, and ShowOn moves the window onto a screen and shows
 * it.
 */
#include "gui/wallpaper/preview_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

#include "core/app/screens.h"

namespace vorkel::gui {

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("im_preview"));
    setAccessibleName(tr("Preview"));
    // paintEvent covers every pixel (white plus the image), so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewImage::SetComposition(QImage composition) {
    composition_ = std::move(composition);
    update();
}

void PreviewImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A composition is opaque: white only where it does not reach.
    const QRect covered = composition_.isNull()
                              ? QRect()
                              : QRect(QPoint(0, 0), composition_.deviceIndependentSize().toSize());
    // The region left after subtracting the covered rectangle comes out as rectangles; an empty
    // covered rectangle leaves the whole widget to be filled white.
    for (const QRect& bare : QRegion(rect()).subtracted(covered)) {
        painter.fillRect(bare, Qt::white);
    }
    if (!composition_.isNull()) {
        painter.drawImage(QPoint(0, 0), composition_);
    }
}

void PreviewImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Q_EMIT clicked();
    }
}

// A double click reports clicked here as well as at its releases.
void PreviewImage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Q_EMIT clicked();
    }
}

Tform_preview::Tform_preview(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("form_preview"));
    setWindowTitle(QStringLiteral("Preview"));
    setAccessibleName(QStringLiteral("Preview"));
    // The white window background shows wherever the image widget has not painted.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    im_preview = new PreviewImage(this);
    layout->addWidget(im_preview);
}

QSize Tform_preview::PixelSize(const QScreen* screen) {
    // Without a screen the size is empty.
    return screen != nullptr ? PixelSize(screen->geometry().size(), screen->devicePixelRatio())
                             : QSize();
}

QSize Tform_preview::PixelSize(QSize geometry, qreal devicePixelRatio) {
    return app::DevicePixelSize(geometry, devicePixelRatio);
}

void Tform_preview::ShowOn(QScreen* screen) {
    if (screen != nullptr) {
        setScreen(screen);
    }
    // The platform name is matched by prefix, so any Wayland variant takes this path; there the
    // window cannot be positioned, so it is shown full screen instead.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        showFullScreen();
        return;
    }
    if (screen != nullptr) {
        // The screen's geometry is in logical coordinates, so the window covers that screen from
        // its origin.
        setGeometry(screen->geometry());
    }
    show();
}

}  // namespace vorkel::gui
