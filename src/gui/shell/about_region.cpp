/*
 * Turns the vertex tables of the about box into polygons and builds the window mask from them. The
 * outline is filled with the odd-even rule, then each of the three holes is combined with it by
 * exclusive-or, which cuts out a hole that lies inside the outline.
 */
#include "gui/shell/about_region.h"

#include "gui/resources/about_shape.h"

namespace vorkel::gui {
namespace {

// N comes from the array type, so the reserve matches the vertex count exactly.
template <std::size_t N>
QPolygon ToPolygon(const std::array<AboutVertex, N>& vertices) {
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(N));
    for (const AboutVertex& v : vertices) {
        polygon << QPoint(v.x, v.y);
    }
    return polygon;
}

}  // namespace

QPolygon AboutOutline() {
    return ToPolygon(kAboutOutline);
}

QPolygon AboutHole(int index) {
    switch (index) {
        case 0:
            return ToPolygon(kAboutHoleHexagon);
        case 1:
            return ToPolygon(kAboutHoleStar);
        // Any index other than 0 and 1, negative ones included, gives the round hole.
        default:
            return ToPolygon(kAboutHoleRound);
    }
}

QRegion AboutShape() {
    QRegion shape(AboutOutline(), Qt::OddEvenFill);
    for (int i = 0; i < 3; ++i) {
        shape = shape.xored(QRegion(AboutHole(i), Qt::OddEvenFill));
    }
    return shape;
}

}  // namespace vorkel::gui
