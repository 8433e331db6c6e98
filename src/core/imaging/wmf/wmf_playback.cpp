/*
 * Plays metafile records against a device-context state. play walks the records with RecordCursor
 * under a record count and a processor-time deadline. dispatch routes each record by its function
 * to a state change, an object-table operation, or a drawing or clipping handler. State records
 * write dc_, and SaveDc and RestoreDc keep a bounded stack of copies of it. Object records fill
 * ObjectTable slots, which selection later copies into dc_. Drawing handlers read dc_ and the
 * transform built from it.
 */
#include "core/imaging/wmf/wmf_playback.h"

#include <QPainter>

namespace vorkel::imaging::wmf {

namespace {

// Saves past this depth are only counted in droppedSaves_, so that the levels RestoreDc names
// still line up.
constexpr std::size_t kMaxSavedStates = 4096;
// The deadline is read only on every 256th record, so a passed deadline is noticed at most 255
// records late.
constexpr std::size_t kTimeCheckEvery = 256;

// Block transfers carry a bitmap unless the record has exactly the words its function names.
bool HasBitmap(const Record& record) {
    // The function's high byte is compared with the parameter word count. For function 0x0940, 18
    // parameter bytes mean no bitmap, and any other size means one follows.
    return record.paramBytes / 2 != (record.function >> 8);
}

}  // namespace

// Words 20, 30, 5, 10 give left 10, top 5, width 20, height 15. The result is not normalised: a
// bottom above the top gives a negative height.
QRectF RectFromParams(const Params& p, std::size_t word) {
    const double bottom = p.s16(word);
    const double right = p.s16(word + 1);
    const double top = p.s16(word + 2);
    const double left = p.s16(word + 3);
    return {left, top, right - left, bottom - top};
}

// The object table starts with as many slots as the header names, and every slot is empty.
Playback::Playback(Setup setup)
    : dc_(std::move(setup.initial)),
      objects_(setup.objectCount),
      deviceScale_(setup.deviceScale),
      outputSize_(setup.outputSize),
      painter_(setup.painter),
      deadline_(setup.deadline) {}

void Playback::play(const std::uint8_t* data, std::size_t size, std::size_t firstRecord) {
    RecordCursor cursor(data, size, firstRecord);
    std::size_t count = 0;
    while (const auto record = cursor.next()) {
        // The record that crosses the limit is not dispatched, and the stop is reported through
        // stoppedAtLimit().
        if (++count > kMaxRecords) {
            stoppedAtLimit_ = true;
            return;
        }
        // The time check runs only every kTimeCheckEvery records.
        if (count % kTimeCheckEvery == 0 && deadline_.passed()) {
            stoppedAtLimit_ = true;
            return;
        }
        // The loop also ends when the cursor gives nothing: at META_EOF, or at a record shorter
        // than its prefix or running past the data.
        dispatch(*record);
    }
}

void Playback::dispatch(const Record& record) {
    const Params p(record);
    // A function value that is not a listed enumerator falls to the default case.
    switch (static_cast<Fn>(record.function)) {
        case Fn::SetMapMode:
            if (p.has(1)) {
                dc_.mapMode = p.s16(0);
            }
            break;
        case Fn::SetWindowOrg:
            if (p.has(2)) {
                // Points are stored y first: word 1 is x and word 0 is y. The same order holds for
                // every origin and position record below.
                dc_.windowOrg = QPoint(p.s16(1), p.s16(0));
            }
            break;
        case Fn::SetViewportOrg:
            if (p.has(2)) {
                dc_.viewportOrg = QPoint(p.s16(1), p.s16(0));
            }
            break;
        case Fn::OffsetWindowOrg:
            if (p.has(2)) {
                dc_.windowOrg += QPoint(p.s16(1), p.s16(0));
            }
            break;
        case Fn::OffsetViewportOrg:
            if (p.has(2)) {
                dc_.viewportOrg += QPoint(p.s16(1), p.s16(0));
            }
            break;
        case Fn::SetWindowExt:
            setExtent(&dc_.windowExt, p);
            break;
        case Fn::SetViewportExt:
            setExtent(&dc_.viewportExt, p);
            break;
        case Fn::ScaleWindowExt:
            scaleExtent(&dc_.windowExt, p);
            break;
        case Fn::ScaleViewportExt:
            scaleExtent(&dc_.viewportExt, p);
            break;
        case Fn::SetBkColor:
            if (p.has(2)) {
                dc_.bkColor = p.u32(0);
            }
            break;
        case Fn::SetTextColor:
            if (p.has(2)) {
                dc_.textColor = p.u32(0);
            }
            break;
        case Fn::SetBkMode:
            if (p.has(1)) {
                dc_.bkMode = p.s16(0);
            }
            break;
        case Fn::SetRop2:
            if (p.has(1)) {
                dc_.rop2 = p.s16(0);
            }
            break;
        case Fn::SetPolyFillMode:
            if (p.has(1)) {
                dc_.polyFillMode = p.s16(0);
            }
            break;
        case Fn::SetTextAlign:
            if (p.has(1)) {
                dc_.textAlign = p.u16(0);
            }
            break;
        case Fn::SetTextCharExtra:
            if (p.has(1)) {
                dc_.charExtra = p.s16(0);
            }
            break;
        case Fn::SetStretchBltMode:
            if (p.has(1)) {
                // Only stretch mode 4 turns smoothing on; every other mode turns it off.
                dc_.smoothStretch = p.s16(0) == 4;  // HALFTONE
            }
            break;
        case Fn::MoveTo:
            if (p.has(2)) {
                dc_.currentPosition = QPoint(p.s16(1), p.s16(0));
            }
            break;
        case Fn::SaveDc:
            saveDc();
            break;
        case Fn::RestoreDc:
            if (p.has(1)) {
                restoreDc(p.s16(0));
            }
            break;

        case Fn::CreatePenIndirect:
            // A record too short to parse still creates an object, so later slot indexes match the
            // file's numbering. A short pen gives LogPen{}, while a short brush gives a hollow
            // one.
            createObject(ParsePen(p).value_or(LogPen{}));
            break;
        case Fn::CreateBrushIndirect:
            createObject(ParseBrush(p).value_or(LogBrush{kBsNull, 0, 0, {}}));
            break;
        case Fn::CreateFontIndirect:
            createObject(ParseFont(p).value_or(LogFont{}));
            break;
        case Fn::CreatePalette:
            createObject(ParsePalette(p).value_or(Palette{}));
            break;
        case Fn::CreateRegion:
            createObject(ParseRegion(p).value_or(Region{}));
            break;
        case Fn::DibCreatePatternBrush:
            createObject(ParseDibPatternBrush(p));
            break;
        case Fn::CreatePatternBrush:
            // A device-dependent pattern: not drawn, but it takes its slot.
            createObject(LogBrush{kBsNull, 0, 0, {}});
            break;
        case Fn::SelectObject:
            if (p.has(1)) {
                selectObject(p.u16(0));
            }
            break;
        case Fn::SelectPalette:
            if (p.has(1)) {
                // The object is copied into dc_ only if the slot holds a palette; any other object
                // is ignored.
                if (const GdiObject* object = objects_.at(p.u16(0))) {
                    if (const auto* found = std::get_if<Palette>(object)) {
                        dc_.palette = *found;
                    }
                }
            }
            break;
        case Fn::DeleteObject:
            if (p.has(1)) {
                // Only the slot is freed; objects already copied into dc_ by selection stay in
                // use.
                objects_.remove(p.u16(0));
            }
            break;

        case Fn::LineTo:
            lineTo(p);
            break;
        case Fn::Polyline:
            polyline(p);
            break;
        case Fn::Polygon:
            polygon(p);
            break;
        case Fn::PolyPolygon:
            polyPolygon(p);
            break;
        case Fn::Rectangle:
            rectangle(p);
            break;
        case Fn::RoundRect:
            roundRect(p);
            break;
        case Fn::Ellipse:
            ellipse(p);
            break;
        case Fn::Arc:
            arc(p, ArcKind::Arc);
            break;
        case Fn::Pie:
            arc(p, ArcKind::Pie);
            break;
        case Fn::Chord:
            arc(p, ArcKind::Chord);
            break;
        case Fn::SetPixel:
            setPixel(p);
            break;

        case Fn::TextOut:
            textOut(p);
            break;
        case Fn::ExtTextOut:
            extTextOut(p);
            break;

        case Fn::StretchDib:
            stretchDib(p);
            break;
        case Fn::DibStretchBlt:
            // HasBitmap picks which parameter layout the handler reads.
            dibStretchBlt(p, HasBitmap(record));
            break;
        case Fn::DibBitBlt:
            dibBitBlt(p, HasBitmap(record));
            break;
        case Fn::SetDibToDev:
            setDibToDev(p);
            break;
        case Fn::PatBlt:
            patBlt(p);
            break;

        case Fn::IntersectClipRect:
            intersectClipRect(p);
            break;
        case Fn::ExcludeClipRect:
            excludeClipRect(p);
            break;
        case Fn::OffsetClipRgn:
            offsetClip(p);
            break;
        case Fn::SelectClipRegion:
            if (p.has(1)) {
                selectClipRegion(p.u16(0));
            }
            break;
        case Fn::FillRegion:
        case Fn::FrameRegion:
        case Fn::InvertRegion:
        case Fn::PaintRegion:
            // The four region records share one handler, which gets the record itself to tell them
            // apart.
            regionRecord(record, p);
            break;

        default:
            // Escapes, palette animation, flood fills, device-dependent bitmaps and anything
            // unknown: skipped by their size.
            break;
    }
}

// Words are y then x. An extent with a zero component is ignored and the previous one kept.
void Playback::setExtent(QPoint* extent, const Params& p) {
    if (!p.has(2)) {
        return;
    }
    const QPoint value(p.s16(1), p.s16(0));
    if (value.x() != 0 && value.y() != 0) {
        *extent = value;
    }
}

void Playback::scaleExtent(QPoint* extent, const Params& p) {
    // yDenom, yNum, xDenom, xNum.
    if (!p.has(4) || p.s16(0) == 0 || p.s16(2) == 0) {
        return;
    }
    // Words are yDenom, yNum, xDenom, xNum, and division truncates toward zero. Extent (1000, 500)
    // with xNum 3 and xDenom 2 gives x 1500. A result of zero, or of 2^30 or more in size, leaves
    // the extent unchanged.
    const long long x = static_cast<long long>(extent->x()) * p.s16(3) / p.s16(2);
    const long long y = static_cast<long long>(extent->y()) * p.s16(1) / p.s16(0);
    constexpr long long kLimit = 1 << 30;
    if (x != 0 && y != 0 && std::abs(x) < kLimit && std::abs(y) < kLimit) {
        *extent = QPoint(static_cast<int>(x), static_cast<int>(y));
    }
}

void Playback::saveDc() {
    // A dropped save is still counted, so that a later restore pops it rather than a stored state.
    if (saved_.size() >= kMaxSavedStates) {
        ++droppedSaves_;
        return;
    }
    saved_.push_back(dc_);
}

void Playback::restoreDc(int which) {
    // Negative: that many levels back from the top; positive: an absolute level (1 = first save).
    std::size_t pops = 0;
    // Depth counts dropped saves as if they were stored, so levels follow the file's own
    // numbering.
    const std::size_t depth = saved_.size() + droppedSaves_;
    if (which < 0) {
        pops = static_cast<std::size_t>(-static_cast<long long>(which));
    } else if (which > 0 && static_cast<std::size_t>(which) <= depth) {
        // With depth 5, level 2 pops 5 - 2 + 1 = 4 states, leaving the first save stored. A level
        // of -1 pops 1.
        pops = depth - static_cast<std::size_t>(which) + 1;
    }
    if (pops == 0 || pops > depth) {
        return;
    }
    // Dropped saves are always the newest, because saves are refused only while the stack is full,
    // and every restore pops them first. Popping only dropped saves leaves dc_ as it is, since
    // those states were never stored.
    const std::size_t fromDropped = std::min(pops, droppedSaves_);
    droppedSaves_ -= fromDropped;
    pops -= fromDropped;
    if (pops == 0) {
        return;
    }
    // dc_ takes the deepest popped state, and the states above it are discarded.
    dc_ = std::move(saved_[saved_.size() - pops]);
    saved_.resize(saved_.size() - pops);
    // The restored state replaces the whole current one, so the clip is marked for reapplying.
    clipDirty_ = true;
}

void Playback::selectObject(std::uint32_t index) {
    const GdiObject* object = objects_.at(index);
    if (object == nullptr) {
        return;
    }
    // Pens, brushes, fonts and palettes are copied into dc_. A region is passed by index to
    // selectClipRegion. An empty slot (std::monostate) does nothing.
    if (const auto* pen = std::get_if<LogPen>(object)) {
        dc_.pen = *pen;
    } else if (const auto* brush = std::get_if<LogBrush>(object)) {
        dc_.brush = *brush;
    } else if (const auto* font = std::get_if<LogFont>(object)) {
        dc_.font = *font;
    } else if (std::holds_alternative<Region>(*object)) {
        selectClipRegion(index);
    } else if (const auto* found = std::get_if<Palette>(object)) {
        dc_.palette = *found;
    }
}

}  // namespace vorkel::imaging::wmf
