#pragma once

#include <QImage>
#include <QWidget>

class QScreen;

namespace vorkel::gui {

// im_preview: shows a composition at its top-left corner, one image pixel to one device pixel,
// and reports a click or a double click.
class PreviewImage : public QWidget {
    Q_OBJECT

  public:
    explicit PreviewImage(QWidget* parent = nullptr);

    // The picture shown; its device pixel ratio says how many image pixels make a logical one.
    void SetComposition(QImage composition);
    const QImage& Composition() const { return composition_; }

  Q_SIGNALS:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QImage composition_;
};

// The full-screen preview window: caption "Preview", no frame, white, made hidden at start-up.
// On X11 it covers the screen from its origin; on Wayland, where a client cannot place a window,
// it is shown full screen.
class Tform_preview : public QWidget {
    Q_OBJECT

  public:
    explicit Tform_preview(QWidget* parent = nullptr);

    PreviewImage* im_preview = nullptr;

    // The size a composition for `screen` has, in physical pixels; empty without a screen.
    static QSize PixelSize(const QScreen* screen);
    // A screen's size in physical pixels from its geometry and device pixel ratio.
    static QSize PixelSize(QSize geometry, qreal devicePixelRatio);
    // Takes the screen's place and size (full screen on Wayland) and shows the window.
    void ShowOn(QScreen* screen);
};

}  // namespace vorkel::gui
