#include "gui/widgets/widget_area.h"

#include <QWidget>

namespace vorkel::gui {

bool CoversPoint(const QWidget* widget, const QWidget* window, QPoint point) {
    const QPoint local = widget->mapFrom(window, point);
    return local.x() >= 0 && local.y() >= 0 && local.x() <= widget->width() &&
           local.y() <= widget->height();
}

}  // namespace vorkel::gui
