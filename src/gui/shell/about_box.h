#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QSvgRenderer;

namespace vorkel::gui {

// The maker's addresses the about box links to; an empty one has no link.
struct MakerLinks {
    QString web;
    QString mail;
};

// The addresses the build was configured with (VORKEL_MAKER_WEB, VORKEL_MAKER_MAIL; none by
// default).
MakerLinks ConfiguredMakerLinks();

// The about box: a borderless, shaped, light yellow window with the program's artwork, its name
// and version, the maker's web and mail addresses where they are given, and an "OK" button.
// Dragged by any press.
class TformAbout : public QWidget {
    Q_OBJECT

  public:
    explicit TformAbout(QWidget* owner, MakerLinks links = ConfiguredMakerLinks());

    QLabel* Label1 = nullptr;  // mail address, hidden when there is none
    QLabel* Label2 = nullptr;  // web address, hidden when there is none
    QLabel* Label3 = nullptr;  // name, version and date
    QPushButton* bOK = nullptr;

    // The mail link opened by a click on the mail address `mail`.
    static QUrl MailLink(const QString& mail);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormMouseDown(QMouseEvent* event);

    MakerLinks links_;
    QSvgRenderer* artwork_ = nullptr;
    bool manualDrag_ = false;
    QPoint dragOffset_;
};

}  // namespace vorkel::gui
