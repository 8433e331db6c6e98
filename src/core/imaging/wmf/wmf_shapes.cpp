// Lines, shapes and the painting helpers they share.
#include <cmath>

#include <QPainter>

#include "core/imaging/wmf/wmf_playback.h"

namespace vorkel::imaging::wmf {

namespace {

// Pen style word: the line style sits in the low nibble, the end cap in bits 8 to 11 and the join
// in bits 12 to 15, which devicePen reads separately.
constexpr std::uint16_t kPsStyleMask = 0x000F;
constexpr std::uint16_t kPsEndCapMask = 0x0F00;
constexpr std::uint16_t kPsJoinMask = 0xF000;

// The composition mode that does what a binary raster operation does; nothing for R2_NOP.
std::optional<QPainter::CompositionMode> Rop2Mode(int rop2) {
    switch (rop2) {
        case 1:
            return QPainter::RasterOp_ClearDestination;
        case 2:
            return QPainter::RasterOp_NotSourceAndNotDestination;
        case 3:
            return QPainter::RasterOp_NotSourceAndDestination;
        case 4:
            return QPainter::RasterOp_NotSource;
        case 5:
            return QPainter::RasterOp_SourceAndNotDestination;
        case 6:
            return QPainter::RasterOp_NotDestination;
        case 7:
            return QPainter::RasterOp_SourceXorDestination;
        case 8:
            return QPainter::RasterOp_NotSourceOrNotDestination;
        case 9:
            return QPainter::RasterOp_SourceAndDestination;
        case 10:
            return QPainter::RasterOp_NotSourceXorDestination;
        case kR2Nop:
            return std::nullopt;
        case 12:
            return QPainter::RasterOp_NotSourceOrDestination;
        case 14:
            return QPainter::RasterOp_SourceOrNotDestination;
        case 15:
            return QPainter::RasterOp_SourceOrDestination;
        case 16:
            return QPainter::RasterOp_SetDestination;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

// Points as records store them: a count of x, y pairs starting at `word`.
QPolygonF PointsAt(const Params& p, std::size_t word, std::size_t count) {
    QPolygonF points;
    points.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i) {
        points.append(QPointF(p.s16(word + 2 * i), p.s16(word + 2 * i + 1)));
    }
    return points;
}

// The parametric angle, in degrees, at which the ray from the centre of `rect` through `point`
// meets the ellipse inscribed in it (counter-clockwise, y down).
double EllipseAngle(const QRectF& rect, QPointF point) {
    const QPointF c = rect.center();
    const double rx = std::max(rect.width() / 2, 1e-9);
    const double ry = std::max(rect.height() / 2, 1e-9);
    return std::atan2(-(point.y() - c.y()) / ry, (point.x() - c.x()) / rx) * 180.0 / M_PI;
}

// Cuts a line to the part inside `box` (Liang-Barsky); false when none of it is inside.
bool ClipLine(QLineF* line, const QRectF& box) {
    const double dx = line->dx();
    const double dy = line->dy();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {line->x1() - box.left(), box.right() - line->x1(), line->y1() - box.top(),
                         box.bottom() - line->y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return false;
        }
    }
    const QPointF start = line->pointAt(t0);
    const QPointF end = line->pointAt(t1);
    *line = QLineF(start, end);
    return true;
}

}  // namespace

// Width is scaled by the horizontal scale only and capped at the output's perimeter. Widths under
// 1.5 pixels become 0, a one-pixel cosmetic pen. Example: width 3 at scale 0.4 gives 1.2, which
// draws one pixel wide.
QPen Playback::devicePen() const {
    const LogPen& pen = dc_.pen;
    const double scale = std::abs(transform().m11());
    const double maxWidth = 2.0 * (outputSize_.width() + outputSize_.height());
    const double width = std::min(std::abs(pen.width) * scale, maxWidth);
    QPen qpen(color(pen.color));
    qpen.setWidthF(width < 1.5 ? 0.0 : width);  // 0: one pixel wide
    switch (pen.style & kPsStyleMask) {
        case 1:
            qpen.setStyle(Qt::DashLine);
            break;
        case 2:
            qpen.setStyle(Qt::DotLine);
            break;
        case 3:
            qpen.setStyle(Qt::DashDotLine);
            break;
        case 4:
            qpen.setStyle(Qt::DashDotDotLine);
            break;
        case kPsNull:
            qpen.setStyle(Qt::NoPen);
            break;
        default:
            qpen.setStyle(Qt::SolidLine);
            break;
    }
    // Dash styles survive only on these thin pens; any wider visible pen is drawn solid.
    if (width >= 1.5 && qpen.style() != Qt::NoPen) {
        qpen.setStyle(Qt::SolidLine);  // wide pens are always solid
    }
    switch (pen.style & kPsEndCapMask) {
        case 0x0100:
            qpen.setCapStyle(Qt::SquareCap);
            break;
        case 0x0200:
            qpen.setCapStyle(Qt::FlatCap);
            break;
        default:
            qpen.setCapStyle(Qt::RoundCap);
            break;
    }
    switch (pen.style & kPsJoinMask) {
        case 0x1000:
            qpen.setJoinStyle(Qt::BevelJoin);
            break;
        case 0x2000:
            qpen.setJoinStyle(Qt::MiterJoin);
            break;
        default:
            qpen.setJoinStyle(Qt::RoundJoin);
            break;
    }
    return qpen;
}

// Hatch indexes 0 to 5 pick a Qt pattern and any higher index fills solid. A pattern brush without
// an image draws nothing, the same as an unknown style.
QBrush Playback::deviceBrush(const LogBrush& brush) const {
    switch (brush.style) {
        case kBsSolid:
            return QBrush(color(brush.color));
        case kBsHatched: {
            static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                          Qt::FDiagPattern, Qt::BDiagPattern,
                                                          Qt::CrossPattern, Qt::DiagCrossPattern};
            const Qt::BrushStyle style = brush.hatch < 6 ? kHatches[brush.hatch] : Qt::SolidPattern;
            return QBrush(color(brush.color), style);
        }
        case kBsPattern:
        case kBsDibPattern:
            if (!brush.pattern.isNull()) {
                return QBrush(brush.pattern);
            }
            return Qt::NoBrush;
        default:
            return Qt::NoBrush;
    }
}

// Returns false only when the raster operation is R2_NOP, and callers then skip drawing. The clip
// region is pushed to the painter only after clipDirty_ is set, so unchanged clipping is not
// reapplied on every shape.
bool Playback::preparePainter(bool useRop2) {
    const auto mode = useRop2 ? Rop2Mode(dc_.rop2) : QPainter::CompositionMode_SourceOver;
    if (!mode) {
        return false;
    }
    painter_->setCompositionMode(*mode);
    painter_->setBackgroundMode(dc_.bkMode == kBkOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_->setBackground(QBrush(color(dc_.bkColor)));
    if (clipDirty_) {
        if (dc_.clip) {
            painter_->setClipRegion(*dc_.clip);
        } else {
            painter_->setClipping(false);
        }
        clipDirty_ = false;
    }
    return true;
}

// Grows the union of device rectangles touched. Text goes only into drawn_, while shapes go into
// both drawn_ and drawnShapes_.
void Playback::noteDrawn(const QRectF& deviceRect, bool isText) {
    drawn_ |= deviceRect.normalized();
    if (!isText) {
        drawnShapes_ |= deviceRect.normalized();
    }
}

// Without a painter this is the measuring pass: only the extent, padded by half the pen width (at
// least half a pixel), is recorded. With a painter, shapes wholly off the picture are skipped.
void Playback::drawShape(const QPainterPath& logicalPath, bool fill, bool stroke) {
    const QPainterPath device = transform().map(logicalPath);
    const bool hasPen = stroke && (dc_.pen.style & kPsStyleMask) != kPsNull;
    const QBrush brush = fill ? deviceBrush(dc_.brush) : QBrush(Qt::NoBrush);
    const bool hasBrush = brush.style() != Qt::NoBrush;
    if (!hasPen && !hasBrush) {
        return;
    }
    const QPen pen = hasPen ? devicePen() : QPen(Qt::NoPen);
    const double margin = hasPen ? std::max(1.0, pen.widthF()) / 2 : 0.0;
    const QRectF extent = device.controlPointRect().adjusted(-margin, -margin, margin, margin);
    if (painter_ == nullptr) {
        noteDrawn(extent);
        return;
    }
    if (!extent.intersects(QRectF(QPointF(0, 0), QSizeF(outputSize_))) || !preparePainter()) {
        return;
    }
    // Geometry wholly inside the safe box is drawn as it is; otherwise it is cut so that no
    // coordinate goes far beyond the picture.
    const QRectF safe = safeBox();
    if (safe.contains(extent)) {
        painter_->setPen(pen);
        painter_->setBrush(brush);
        painter_->drawPath(device);
        return;
    }
    // Far-reaching geometry: the fill is cut to the safe box and the outline to segments inside
    // it; both cuts lie outside the picture.
    if (hasBrush) {
        QPainterPath box;
        box.addRect(safe);
        painter_->setPen(Qt::NoPen);
        painter_->setBrush(brush);
        painter_->drawPath(device.intersected(box));
    }
    if (hasPen) {
        QVector<QLineF> lines;
        for (const QPolygonF& polygon : device.toSubpathPolygons()) {
            // Curves were flattened by toSubpathPolygons, so each segment can be clipped as a
            // straight line.
            for (qsizetype i = 1; i < polygon.size(); ++i) {
                QLineF line(polygon[i - 1], polygon[i]);
                if (ClipLine(&line, safe)) {
                    lines.append(line);
                }
            }
        }
        painter_->setPen(pen);
        painter_->setBrush(Qt::NoBrush);
        painter_->drawLines(lines);
    }
}

// The margin is twice the sum of the sides plus 64. Example: a 100 by 50 picture gets margin 364,
// a box from (-364,-364) sized 828 by 778.
QRectF Playback::safeBox() const {
    const double margin = 2.0 * (outputSize_.width() + outputSize_.height()) + 64.0;
    return {-margin, -margin, outputSize_.width() + 2 * margin, outputSize_.height() + 2 * margin};
}

// preparePainter(false) sets SourceOver along with the background and clip, and the caller's
// `mode` then replaces it. The pen is never used.
void Playback::fillDevice(const QPainterPath& devicePath, const QBrush& brush, int mode) {
    if (painter_ == nullptr) {
        noteDrawn(devicePath.controlPointRect());
        return;
    }
    if (brush.style() == Qt::NoBrush || !preparePainter(false)) {
        return;
    }
    painter_->setCompositionMode(static_cast<QPainter::CompositionMode>(mode));
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(brush);
    const QRectF safe = safeBox();
    if (safe.contains(devicePath.controlPointRect())) {
        painter_->drawPath(devicePath);
    } else {
        QPainterPath box;
        box.addRect(safe);
        painter_->drawPath(devicePath.intersected(box));
    }
}

void Playback::lineTo(const Params& p) {
    if (!p.has(2)) {
        return;
    }
    // Parameters are stored y then x. The current position moves to the end point even when
    // nothing is drawn.
    const QPoint to(p.s16(1), p.s16(0));
    QPainterPath path(dc_.currentPosition);
    path.lineTo(to);
    dc_.currentPosition = to;
    drawShape(path, false, true);
}

void Playback::polyline(const Params& p) {
    if (!p.has(1)) {
        return;
    }
    // The declared count is trusted only as far as the record holds points. Example: 7 words fit
    // (7 - 1) / 2 = 3 points, so a count of 5 plays as 3.
    const std::size_t count = std::min<std::size_t>(p.u16(0), (p.words() - 1) / 2);
    if (count < 2) {
        return;
    }
    QPainterPath path;
    path.addPolygon(PointsAt(p, 1, count));
    drawShape(path, false, true);
}

void Playback::polygon(const Params& p) {
    if (!p.has(1)) {
        return;
    }
    const std::size_t count = std::min<std::size_t>(p.u16(0), (p.words() - 1) / 2);
    if (count < 2) {
        return;
    }
    QPainterPath path;
    path.addPolygon(PointsAt(p, 1, count));
    path.closeSubpath();
    // The fill mode is read when the record plays, so a later SetPolyFillMode does not change
    // shapes already drawn.
    path.setFillRule(dc_.polyFillMode == kFillWinding ? Qt::WindingFill : Qt::OddEvenFill);
    drawShape(path, true, true);
}

void Playback::polyPolygon(const Params& p) {
    if (!p.has(1)) {
        return;
    }
    // The record holds one count word per polygon, then all points in order.
    const std::size_t polygons = p.u16(0);
    if (!p.has(1 + polygons)) {
        return;
    }
    QPainterPath path;
    path.setFillRule(dc_.polyFillMode == kFillWinding ? Qt::WindingFill : Qt::OddEvenFill);
    std::size_t word = 1 + polygons;
    for (std::size_t i = 0; i < polygons; ++i) {
        const std::size_t count = p.u16(1 + i);
        if (!p.has(word + 2 * count)) {
            return;  // the counts promise more points than the record holds
        }
        // A polygon with fewer than two points adds nothing but still uses its words, so the ones
        // after it stay aligned.
        if (count >= 2) {
            path.addPolygon(PointsAt(p, word, count));
            path.closeSubpath();
        }
        word += 2 * count;
    }
    drawShape(path, true, true);
}

void Playback::rectangle(const Params& p) {
    if (!p.has(4)) {
        return;
    }
    QPainterPath path;
    path.addRect(RectFromParams(p, 0).normalized());
    drawShape(path, true, true);
}

void Playback::roundRect(const Params& p) {
    // Corner height, corner width, then the rectangle.
    if (!p.has(6)) {
        return;
    }
    QPainterPath path;
    // Corner sizes are full ellipse sizes and are halved into radii. Their signs are ignored.
    path.addRoundedRect(RectFromParams(p, 2).normalized(), std::abs(p.s16(1)) / 2.0,
                        std::abs(p.s16(0)) / 2.0);
    drawShape(path, true, true);
}

void Playback::ellipse(const Params& p) {
    if (!p.has(4)) {
        return;
    }
    QPainterPath path;
    path.addEllipse(RectFromParams(p, 0).normalized());
    drawShape(path, true, true);
}

void Playback::arc(const Params& p, ArcKind kind) {
    // End point, start point (each y, x), then the bounding rectangle.
    if (!p.has(8)) {
        return;
    }
    const QPointF end(p.s16(1), p.s16(0));
    const QPointF start(p.s16(3), p.s16(2));
    const QRectF rect = RectFromParams(p, 4).normalized();
    if (rect.isEmpty()) {
        return;
    }
    const double from = EllipseAngle(rect, start);
    double sweep = EllipseAngle(rect, end) - from;
    // Equal start and end points give a sweep of 0, which becomes 360 and draws the full ellipse.
    if (sweep <= 0) {
        sweep += 360.0;  // counter-clockwise; equal points make a whole ellipse
    }
    QPainterPath path;
    if (kind == ArcKind::Pie) {
        path.moveTo(rect.center());
        path.arcTo(rect, from, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(rect, from);
        path.arcTo(rect, from, sweep);
        if (kind == ArcKind::Chord) {
            path.closeSubpath();
        }
    }
    // Only Pie and Chord are filled; an Arc is outline only.
    drawShape(path, kind != ArcKind::Arc, true);
}

void Playback::setPixel(const Params& p) {
    // Colour, y, x.
    if (!p.has(4)) {
        return;
    }
    // Colour takes the first two words, then y, then x.
    const QPointF at = transform().map(QPointF(p.s16(3), p.s16(2)));
    QPainterPath path;
    // Fills one whole device pixel at the floored point with no pen and no raster operation.
    path.addRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1));
    fillDevice(path, QBrush(color(p.u32(0))), QPainter::CompositionMode_SourceOver);
}

}  // namespace vorkel::imaging::wmf
