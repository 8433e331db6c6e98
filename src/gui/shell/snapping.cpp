#include "gui/shell/snapping.h"

namespace vorkel::gui {

QPoint SnapCompactWindow(QPoint topLeft, QSize outerSize, QSize screenSize, int frameWidth,
                         int frameHeight) {
    int left = topLeft.x();
    int top = topLeft.y();
    if (left < 2 * frameWidth) {
        left = 0;
    }
    if (top < 2 * frameHeight) {
        top = 0;
    }
    if (screenSize.height() - 2 * frameHeight < top + outerSize.height()) {
        top = screenSize.height() - outerSize.height();
    }
    if (screenSize.width() - 2 * frameWidth < left + outerSize.width()) {
        left = screenSize.width() - outerSize.width();
    }
    return {left, top};
}

}  // namespace vorkel::gui
