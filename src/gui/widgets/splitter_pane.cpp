#include "gui/widgets/splitter_pane.h"

#include <QSplitter>

namespace vorkel::gui {

void SetSplitterPaneSize(QSplitter* splitter, int pane, int size) {
    const int total =
        (splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height()) -
        splitter->handleWidth();
    if (splitter->isVisible() && total > size) {
        const int first = pane == 0 ? size : total - size;
        splitter->setSizes({first, total - first});
    } else {
        splitter->setSizes(pane == 0 ? QList<int>{size, 1} : QList<int>{1, size});
    }
}

}  // namespace vorkel::gui
