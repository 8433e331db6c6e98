#pragma once

#include <QRect>

namespace vorkel::app {

// The window's outer rectangle as stored (its corner and size, which as a QRect could overflow),
// held to the available desktop (`available`, all
// screens' work areas together): no larger than it, and moved inside it when it had to shrink or
// lies wholly outside (a window partly off the desktop stays where the user put it). A stored
// size of 2^31-1 thus gives the desktop's size, not a window of 32767 pixels. An empty `available`
// (no screen known) leaves the rectangle as it is, but for a side of at least 1.
QRect FitToDesktop(QPoint topLeft, QSize size, QRect available);

}  // namespace vorkel::app
