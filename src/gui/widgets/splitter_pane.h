#pragma once

class QSplitter;

namespace vorkel::gui {

// Gives one pane (0 or 1) of a splitter its size and the other the rest. While the window has not
// been laid out yet the size is kept as the pane's preferred size, which the first layout gives it
// (the other pane takes up the stretch).
void SetSplitterPaneSize(QSplitter* splitter, int pane, int size);

}  // namespace vorkel::gui
