// Clipping records and the region records that paint with a region.
#include <cmath>

#include <QPainter>

#include "core/imaging/wmf/wmf_playback.h"

namespace vorkel::imaging::wmf {

namespace {

// Output pixels covered by a rectangle in output coordinates: left and top inclusive, right and
// bottom exclusive.
QRect PixelRect(const QRectF& rect) {
    // Each edge is clamped to ±1e8 before rounding so that lround and the int cast stay in range
    // for huge transforms. Example: left 2.4 and right 5.6 round to 2 and 6, giving width 4 and
    // covering pixels 2 to 5.
    const int left = static_cast<int>(std::lround(std::clamp(rect.left(), -1e8, 1e8)));
    const int top = static_cast<int>(std::lround(std::clamp(rect.top(), -1e8, 1e8)));
    const int right = static_cast<int>(std::lround(std::clamp(rect.right(), -1e8, 1e8)));
    const int bottom = static_cast<int>(std::lround(std::clamp(rect.bottom(), -1e8, 1e8)));
    return {left, top, right - left, bottom - top};
}

}  // namespace

// Converts a logical region to output pixels one rectangle at a time, and cuts each rectangle to
// the output picture so the result never reaches outside it.
QRegion Playback::toDevice(const QRegion& logical) const {
    QRegion device;
    const QRect whole(QPoint(0, 0), outputSize_);
    for (const QRect& rect : logical) {
        // Region rectangles hold their last pixel; the far edge is one unit beyond it.
        const QRectF edges(QPointF(rect.left(), rect.top()),
                           QPointF(rect.right() + 1.0, rect.bottom() + 1.0));
        // deviceRect normalizes its result, so a map mode with a negative y scale still gives a
        // positive height. Example: QRect 0..9 becomes edges 0..10, which covers pixels 0 to 19 at
        // scale 2.
        device += PixelRect(deviceRect(edges)) & whole;
    }
    return device;
}

// Null when the object slot is empty or holds something other than a region; every caller here
// treats both cases as no region.
const Region* Playback::regionAt(std::uint32_t index) const {
    const GdiObject* object = objects_.at(index);
    return object != nullptr ? std::get_if<Region>(object) : nullptr;
}

void Playback::intersectClipRect(const Params& p) {
    if (!p.has(4)) {
        return;
    }
    // With no clip yet, the whole output picture is the starting region, so an intersect narrows
    // it and an exclude cuts a hole in it.
    const QRegion current = dc_.clip ? *dc_.clip : QRegion(QRect(QPoint(0, 0), outputSize_));
    dc_.clip = current.intersected(PixelRect(deviceRect(RectFromParams(p, 0))));
    clipDirty_ = true;
}

void Playback::excludeClipRect(const Params& p) {
    if (!p.has(4)) {
        return;
    }
    const QRegion current = dc_.clip ? *dc_.clip : QRegion(QRect(QPoint(0, 0), outputSize_));
    dc_.clip = current.subtracted(PixelRect(deviceRect(RectFromParams(p, 0))));
    clipDirty_ = true;
}

void Playback::offsetClip(const Params& p) {
    // y, x in logical units.
    if (!p.has(2) || !dc_.clip) {
        return;
    }
    const QTransform t = transform();
    // Only the transform's diagonal scales the offset, and a negative scale reverses the direction
    // of the move. Example: x 10 at m11 2 moves the clip 20 pixels. With no clip there is nothing
    // to move.
    const double dx = std::clamp(p.s16(1) * t.m11(), -1e8, 1e8);
    const double dy = std::clamp(p.s16(0) * t.m22(), -1e8, 1e8);
    dc_.clip->translate(static_cast<int>(std::lround(dx)), static_cast<int>(std::lround(dy)));
    clipDirty_ = true;
}

void Playback::selectClipRegion(std::uint32_t index) {
    // An index that names no region removes the clip, as selecting no region does.
    const Region* region = regionAt(index);
    if (region == nullptr) {
        dc_.clip.reset();
    } else {
        dc_.clip = toDevice(region->region);
    }
    clipDirty_ = true;
}

void Playback::regionRecord(const Record& record, const Params& p) {
    if (!p.has(1)) {
        return;
    }
    // Word 0 is the region's object index; a record that names no region draws nothing, whatever
    // its function.
    const Region* region = regionAt(p.u16(0));
    if (region == nullptr) {
        return;
    }
    const QRegion device = toDevice(region->region);
    QPainterPath area;
    area.addRegion(device);
    // Gives a brush only when the parameter word exists and names a LogBrush; otherwise the result
    // is empty, and FillRegion and FrameRegion then draw nothing.
    const auto brushAt = [&](std::size_t word) -> std::optional<QBrush> {
        const GdiObject* object = p.has(word + 1) ? objects_.at(p.u16(word)) : nullptr;
        const auto* brush = object != nullptr ? std::get_if<LogBrush>(object) : nullptr;
        return brush != nullptr ? std::optional<QBrush>(deviceBrush(*brush)) : std::nullopt;
    };
    switch (static_cast<Fn>(record.function)) {
        case Fn::FillRegion:
            if (const auto brush = brushAt(1)) {
                fillDevice(area, *brush, QPainter::CompositionMode_SourceOver);
            }
            break;
        case Fn::PaintRegion:
            fillDevice(area, deviceBrush(dc_.brush), QPainter::CompositionMode_SourceOver);
            break;
        case Fn::InvertRegion:
            // NotDestination inverts the pixels already there, so the black brush serves only to
            // cover the area.
            fillDevice(area, QBrush(Qt::black), QPainter::RasterOp_NotDestination);
            break;
        case Fn::FrameRegion: {
            // Region, brush, frame height, frame width: the region less itself shrunk by the
            // frame on every side.
            const auto brush = brushAt(1);
            if (!brush || !p.has(4)) {
                break;
            }
            const QTransform t = transform();
            // The frame size is scaled to output pixels, capped at 1e6 and kept at no less than 1,
            // so a zero or tiny frame still draws a one-pixel border. Example: width 3 at scale 2
            // gives 6.
            const int w = std::max(
                1, static_cast<int>(std::lround(std::min(std::abs(p.s16(3) * t.m11()), 1e6))));
            const int h = std::max(
                1, static_cast<int>(std::lround(std::min(std::abs(p.s16(2) * t.m22()), 1e6))));
            // A pixel stays inner only when the region also holds the pixels w away on both sides
            // and h away above and below. Example: columns 0 to 9 with w 2 leave 2 to 7 inner, so
            // the frame is columns 0, 1, 8 and 9.
            const QRegion inner = device.translated(w, 0) & device.translated(-w, 0) &
                                  device.translated(0, h) & device.translated(0, -h) & device;
            QPainterPath frame;
            frame.addRegion(device - inner);
            fillDevice(frame, *brush, QPainter::CompositionMode_SourceOver);
            break;
        }
        default:
            break;
    }
}

}  // namespace vorkel::imaging::wmf
