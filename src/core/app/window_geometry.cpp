#include "core/app/window_geometry.h"

#include <algorithm>

#include <QPoint>
#include <QSize>

namespace vorkel::app {

QRect FitToDesktop(QPoint topLeft, QSize size, QRect available) {
    if (available.isEmpty()) {
        const int width = std::clamp(size.width(), 1, 32767);
        const int height = std::clamp(size.height(), 1, 32767);
        const int left = std::clamp(topLeft.x(), -32767, 32767);
        const int top = std::clamp(topLeft.y(), -32767, 32767);
        return {left, top, width, height};
    }
    const int width = std::clamp(size.width(), 1, available.width());
    const int height = std::clamp(size.height(), 1, available.height());
    const QRect kept(std::clamp(topLeft.x(), -32767, 32767), std::clamp(topLeft.y(), -32767, 32767),
                     width, height);
    if (width == size.width() && height == size.height() && kept.intersects(available)) {
        return kept;
    }
    const int left = std::clamp(topLeft.x(), available.left(), available.right() - width + 1);
    const int top = std::clamp(topLeft.y(), available.top(), available.bottom() - height + 1);
    return {left, top, width, height};
}

}  // namespace vorkel::app
