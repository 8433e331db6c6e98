#pragma once

#include <QRect>

#include "core/settings/settings_table.h"

namespace vorkel::app {

// The window's outer rectangle as stored (its corner and size, which as a QRect could overflow),
// held to the available desktop (`available`, all
// screens' work areas together): no larger than it, and moved inside it when it had to shrink or
// lies wholly outside (a window partly off the desktop stays where the user put it). A stored
// size of 2^31-1 thus gives the desktop's size, not a window of 32767 pixels. An empty `available`
// (no screen known) leaves the rectangle as it is, but for a side of at least 1.
QRect FitToDesktop(QPoint topLeft, QSize size, QRect available);

// A stored length held to 0..`room`: a splitter's pane to the window, a column to the desktop. A
// negative length is 0 (a pane closed by its splitter stays closed); a room of 0 or less (not
// known) holds it to 0..32767.
int FitLength(int stored, int room);

// The layout read at start-up held to the desktop as it is today (`available`, as for
// FitToDesktop), so that no stored value lays out a pane or a window larger than the screen:
// the window ("Left", "Top", "Width", "Height") by FitToDesktop; the left pane
// ("pos_vert_splitter") to the fitted window's width and the small preview pane
// ("pos_gor_splitter") to its height; every column to the desktop's width; the compact window's
// corner ("LeftMini", "TopMini") to -32767..32767. Every other value is returned as it was.
settings::ControlValues FitStoredLayout(const settings::ControlValues& stored, QRect available);

}  // namespace vorkel::app
