#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class QPushButton;
class QSvgRenderer;

namespace vorkel::gui {

// The about box: a borderless, shaped, light yellow window with the program's artwork, its name
// and version, the maker's web and mail addresses and an "OK" button. Dragged by any press.
class TformAbout : public QWidget {
    Q_OBJECT

  public:
    explicit TformAbout(QWidget* owner);

    QLabel* Label1 = nullptr;  // mail address
    QLabel* Label2 = nullptr;  // web address
    QLabel* Label3 = nullptr;  // name, version and date
    QPushButton* bOK = nullptr;

    // The mail link opened by a click on the mail address.
    static QUrl MailLink();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormMouseDown(QMouseEvent* event);

    QSvgRenderer* artwork_ = nullptr;
    bool manualDrag_ = false;
    QPoint dragOffset_;
};

}  // namespace vorkel::gui
