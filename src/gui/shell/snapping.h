#pragma once

#include <QPoint>
#include <QSize>

namespace vorkel::gui {

// Where the compact window goes after a move: within twice the frame thickness of the left or top
// screen edge it snaps to 0; over the right or bottom edge it is pulled back so that its outer
// rectangle ends on the screen's edge. `frameWidth` and `frameHeight` are the thickness of the
// vertical and horizontal window borders; `topLeft` and `outerSize` are the window's frame rect.
QPoint SnapCompactWindow(QPoint topLeft, QSize outerSize, QSize screenSize, int frameWidth,
                         int frameHeight);

}  // namespace vorkel::gui
