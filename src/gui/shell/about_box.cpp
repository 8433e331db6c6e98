/*
 * Builds the about window: a frameless, always-on-top widget of fixed pixel size, painted light
 * yellow with optional SVG artwork and clipped to the region from AboutShape. The version label,
 * the two link labels and the OK button sit at fixed coordinates. A link label is hidden when its
 * address is empty. Clicks on the link labels never reach them: the window's event filter swallows
 * the press and opens the mail or web link on release. A press elsewhere on the window starts a
 * system move, or a drag the window follows itself when the window system refuses one. OK and
 * Enter only hide the window, so it can be shown again.
 */
#include "gui/shell/about_box.h"

#include <QDesktopServices>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QUrl>
#include <QUrlQuery>
#include <QWindow>

#include "gui/shell/about_region.h"

namespace vorkel::gui {
namespace {

// Shared by the palette in the constructor and the fill in paintEvent, so both paint the same
// yellow.
constexpr QColor kLightYellow(255, 255, 128);

// Sizes are set in pixels, to match the pixel coordinates the labels are placed at.
QFont Arial(int pixels, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A link for `text`; no address, no link: the label stays hidden.
QLabel* LinkLabel(QWidget* parent, const char* name, const QString& accessibleName,
                  const QString& text, QPoint place) {
    // An empty `text` keeps the label hidden, and the event filter also ignores an empty address.
    // adjustSize runs after the bold, underlined font is set, so the label's size fits that font.
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAccessibleName(accessibleName);
    label->setVisible(!text.isEmpty());
    QFont font = Arial(13, true);
    font.setUnderline(true);
    label->setFont(font);
    QPalette blue = label->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(blue);
    label->setCursor(Qt::PointingHandCursor);
    label->move(place);
    label->adjustSize();
    return label;
}

}  // namespace

// Trimming makes an address made only of spaces count as empty, which hides its link.
MakerLinks ConfiguredMakerLinks() {
    return {QStringLiteral(VORKEL_MAKER_WEB).trimmed(),
            QStringLiteral(VORKEL_MAKER_MAIL).trimmed()};
}

TformAbout::TformAbout(QWidget* owner, MakerLinks links)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      links_(std::move(links)) {
    setObjectName(QStringLiteral("formAbout"));
    setWindowTitle(QStringLiteral("About Vorkel"));
    setFixedSize(342, 482);
    setAutoFillBackground(true);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, kLightYellow);
    setPalette(yellow);
    // Without the resource `artwork_` stays null, and paintEvent draws only the yellow fill.
    if (QFile::exists(QStringLiteral(":/about.svg"))) {
        artwork_ = new QSvgRenderer(QStringLiteral(":/about.svg"), this);
    }

    // The version and the date are joined to the name at compile time by string literal
    // concatenation.
    Label3 =
        new QLabel(QStringLiteral("Vorkel " VORKEL_VERSION_TEXT ", " VORKEL_RELEASE_DATE), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(Arial(11, false));
    Label3->move(94, 85);
    Label3->adjustSize();
    Label3->setAccessibleName(Label3->text());
    Label2 = LinkLabel(this, "Label2", tr("Web address"), links_.web, {105, 100});
    Label1 = LinkLabel(this, "Label1", tr("Mail address"), links_.mail, {128, 120});
    // Without these filters a click would go to the labels, and neither link would open.
    Label1->installEventFilter(this);
    Label2->installEventFilter(this);

    bOK = new QPushButton(tr("OK"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setFont(Arial(12, true));
    bOK->setGeometry(260, 249, 35, 25);
    bOK->setDefault(true);
    // Hiding, not closing, keeps the widget and its labels for the next time it is shown.
    connect(bOK, &QPushButton::clicked, this, &QWidget::hide);

    // The window is clipped to the outline with the three holes cut out, so clicks outside it fall
    // through to whatever lies below.
    setMask(AboutShape());
}

// The address becomes the path of a mailto URL. The Subject and Body query items follow it, with
// QUrl encoding their spaces and punctuation.
QUrl TformAbout::MailLink(const QString& mail) {
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(mail);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("Subject"), QStringLiteral("From Vorkel's user"));
    query.addQueryItem(QStringLiteral("Body"), QStringLiteral("Hello!"));
    link.setQuery(query);
    return link;
}

// The fill comes first, so areas the artwork leaves transparent stay yellow. isValid skips an SVG
// that failed to load.
void TformAbout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kLightYellow);
    if (artwork_ != nullptr && artwork_->isValid()) {
        artwork_->render(&painter, QRectF(rect()));
    }
}

// The filter is installed only on Label1 and Label2. Both kinds of press are consumed even when
// the matching address is empty.
bool TformAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        return true;  // a press on a link does not start a drag
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label1 && !links_.mail.isEmpty()) {
            QDesktopServices::openUrl(MailLink(links_.mail));  // Label1Click
        } else if (watched == Label2 && !links_.web.isEmpty()) {
            QDesktopServices::openUrl(QUrl(links_.web));  // Label2Click
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TformAbout::FormMouseDown(QMouseEvent* event) {
    // Any press drags the borderless window; where the window system cannot move it for us,
    // the window follows the mouse itself.
    manualDrag_ = windowHandle() == nullptr || !windowHandle()->startSystemMove();
    // The offset is recorded even when the system move succeeded; mouseMoveEvent uses it only
    // while `manualDrag_` is set.
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void TformAbout::mousePressEvent(QMouseEvent* event) {
    FormMouseDown(event);
}

void TformAbout::mouseMoveEvent(QMouseEvent* event) {
    // The window moves only during a manual drag with a button held, keeping the grab point fixed
    // under the cursor.
    if (manualDrag_ && (event->buttons() != Qt::NoButton)) {
        move(event->globalPosition().toPoint() - dragOffset_);
    }
}

void TformAbout::mouseReleaseEvent(QMouseEvent*) {
    manualDrag_ = false;
}

void TformAbout::keyPressEvent(QKeyEvent* event) {
    // "OK" is the default button: Enter presses it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        bOK->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vorkel::gui
