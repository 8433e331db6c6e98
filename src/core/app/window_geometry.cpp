#include "core/app/window_geometry.h"

#include <algorithm>

#include <QPoint>
#include <QSize>

namespace vorkel::app {

namespace {

// The largest side or coordinate a window keeps when no screen is known.
constexpr int kLargestSide = 32767;

}  // namespace

QRect FitToDesktop(QPoint topLeft, QSize size, QRect available) {
    if (available.isEmpty()) {
        const int width = std::clamp(size.width(), 1, kLargestSide);
        const int height = std::clamp(size.height(), 1, kLargestSide);
        const int left = std::clamp(topLeft.x(), -kLargestSide, kLargestSide);
        const int top = std::clamp(topLeft.y(), -kLargestSide, kLargestSide);
        return {left, top, width, height};
    }
    const int width = std::clamp(size.width(), 1, available.width());
    const int height = std::clamp(size.height(), 1, available.height());
    const QRect kept(std::clamp(topLeft.x(), -kLargestSide, kLargestSide),
                     std::clamp(topLeft.y(), -kLargestSide, kLargestSide), width, height);
    if (width == size.width() && height == size.height() && kept.intersects(available)) {
        return kept;
    }
    const int left = std::clamp(topLeft.x(), available.left(), available.right() - width + 1);
    const int top = std::clamp(topLeft.y(), available.top(), available.bottom() - height + 1);
    return {left, top, width, height};
}

int FitLength(int stored, int room) {
    return std::clamp(stored, 0, room > 0 ? room : kLargestSide);
}

settings::ControlValues FitStoredLayout(const settings::ControlValues& stored, QRect available) {
    settings::ControlValues fitted = stored;
    const QRect window = FitToDesktop(QPoint(stored.left, stored.top),
                                      QSize(stored.width, stored.height), available);
    fitted.left = window.left();
    fitted.top = window.top();
    fitted.width = window.width();
    fitted.height = window.height();
    fitted.posVertSplitter = FitLength(stored.posVertSplitter, window.width());
    fitted.posGorSplitter = FitLength(stored.posGorSplitter, window.height());
    for (int& width : fitted.catWidths) {
        width = FitLength(width, available.width());
    }
    for (int& width : fitted.listWidths) {
        width = FitLength(width, available.width());
    }
    // Left as stored but for the range of a window's place: the compact window snaps to the
    // screen's edges once moved, and its usual place 0, 0 may lie above a panel's work area.
    fitted.leftMini = std::clamp(stored.leftMini, -kLargestSide, kLargestSide);
    fitted.topMini = std::clamp(stored.topMini, -kLargestSide, kLargestSide);
    return fitted;
}

}  // namespace vorkel::app
