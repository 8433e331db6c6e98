#pragma once

#include <QPolygon>
#include <QRegion>

namespace vorkel::gui {

// The about box's outline: a polygon traced around the artwork, combined by exclusive-or with
// three small polygons that cut holes into it; all with the alternate (odd-even) fill rule.
QPolygon AboutOutline();
QPolygon AboutHole(int index);  // 0, 1, 2
QRegion AboutShape();

}  // namespace vorkel::gui
