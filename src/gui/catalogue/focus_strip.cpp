/*
 * Makes and colours the strips that mark which list has the keyboard. A strip starts hidden and 7
 * pixels high; colouring copies the Active colour of a role into its Window colour, which
 * auto-fill then paints.
 */
#include "gui/catalogue/focus_strip.h"

#include <QFrame>

namespace vorkel::gui {
namespace {
constexpr int kStripHeight = 7;
}  // namespace

QFrame* FocusStrip(QWidget* parent, const char* name) {
    auto* strip = new QFrame(parent);
    strip->setObjectName(QLatin1String(name));
    strip->setFixedHeight(kStripHeight);
    strip->hide();
    return strip;
}

void SetStripColour(QFrame* strip, QPalette::ColorRole role) {
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Active, role));
    strip->setPalette(palette);
    strip->setAutoFillBackground(true);
}

}  // namespace vorkel::gui
