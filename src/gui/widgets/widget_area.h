#pragma once

#include <QPoint>

class QWidget;

namespace vorkel::gui {

// Whether `point`, in the coordinates of `window`, lies on `widget`, its edges included, whether
// or not the widget shows (a page of a tab set not current).
bool CoversPoint(const QWidget* widget, const QWidget* window, QPoint point);

}  // namespace vorkel::gui
