#pragma once

#include <QPalette>

class QFrame;
class QWidget;

namespace vorkel::gui {

// The thin strip above a list that shows, by its colour, which of the two list columns the
// keyboard is in (`p_catactive`, `p_listactive`); hidden until a list is entered.
QFrame* FocusStrip(QWidget* parent, const char* name);

// The strip in the palette's colour of `role` (Highlight for the list entered, Button for the
// other).
void SetStripColour(QFrame* strip, QPalette::ColorRole role);

}  // namespace vorkel::gui
