// Bitmap records (StretchDIBits, DIBStretchBlt, DIBBitBlt, SetDIBitsToDevice) and PatBlt, with
// the raster operations QPainter can do.
#include <QPainter>

#include "core/imaging/bmp/dib.h"
#include "core/imaging/wmf/wmf_playback.h"

namespace vorkel::imaging::wmf {

namespace {

// The composition mode for a raster operation that combines a source bitmap with the picture.
std::optional<QPainter::CompositionMode> SourceRopMode(std::uint32_t rop) {
    switch (rop) {
        case kRopSrcCopy:
            return QPainter::CompositionMode_SourceOver;
        case kRopSrcPaint:
            return QPainter::RasterOp_SourceOrDestination;
        case kRopSrcAnd:
            return QPainter::RasterOp_SourceAndDestination;
        case kRopSrcInvert:
            return QPainter::RasterOp_SourceXorDestination;
        case kRopSrcErase:
            return QPainter::RasterOp_SourceAndNotDestination;
        case kRopNotSrcCopy:
            return QPainter::RasterOp_NotSource;
        case kRopNotSrcErase:
            return QPainter::RasterOp_NotSourceAndNotDestination;
        case kRopMergePaint:
            return QPainter::RasterOp_NotSourceOrDestination;
        default:
            return std::nullopt;
    }
}

bool UsesNoSource(std::uint32_t rop) {
    return rop == kRopPatCopy || rop == kRopPatInvert || rop == kRopDstInvert ||
           rop == kRopBlackness || rop == kRopWhiteness;
}

// True when the DIB's rows are stored bottom-up (source y is then counted from the bottom).
bool BottomUp(const std::uint8_t* dib, std::size_t bytes) {
    if (bytes < 12) {
        return true;
    }
    const std::uint32_t headerSize = ReadU32(dib);
    if (headerSize < 40 || bytes < 12) {
        return true;
    }
    return static_cast<std::int32_t>(ReadU32(dib + 8)) > 0;
}

// A DIB whose colour table holds palette indexes rewritten with the palette's colours.
std::vector<std::uint8_t> WithPaletteColors(const std::uint8_t* dib, std::size_t bytes,
                                            const Palette* palette) {
    if (bytes < 40 || ReadU32(dib) < 40 || ReadU32(dib) > bytes) {
        return {};
    }
    const std::uint32_t headerSize = ReadU32(dib);
    const std::uint16_t bitCount = ReadU16(dib + 14);
    std::size_t colors = ReadU32(dib + 32);
    if (colors == 0 && bitCount <= 8) {
        colors = std::size_t{1} << bitCount;
    }
    if (colors > 256 || headerSize + colors * 2 > bytes) {
        return {};
    }
    std::vector<std::uint8_t> out(dib, dib + headerSize);
    const std::uint8_t* indexes = dib + headerSize;
    for (std::size_t i = 0; i < colors; ++i) {
        const std::uint16_t index = ReadU16(indexes + 2 * i);
        ColorRef ref = 0;
        if (palette != nullptr && index < palette->entries.size()) {
            ref = palette->entries[index];
        }
        out.push_back(static_cast<std::uint8_t>((ref >> 16) & 0xFF));  // blue
        out.push_back(static_cast<std::uint8_t>((ref >> 8) & 0xFF));   // green
        out.push_back(static_cast<std::uint8_t>(ref & 0xFF));          // red
        out.push_back(0);
    }
    out.insert(out.end(), indexes + colors * 2, dib + bytes);
    return out;
}

}  // namespace

QRectF Playback::deviceRect(const QRectF& logical) const {
    const QTransform t = transform();
    return QRectF(t.map(logical.topLeft()), t.map(logical.bottomRight())).normalized();
}

void Playback::stretchDib(const Params& p) {
    // rop, usage, source height, width, y, x, destination height, width, y, x, DIB.
    if (!p.has(11)) {
        return;
    }
    const QRectF dest(p.s16(10), p.s16(9), p.s16(8), p.s16(7));
    QRect source(p.s16(6), p.s16(5), p.s16(4), p.s16(3));
    const std::uint8_t* dib = p.bytesAt(11);
    const std::size_t bytes = p.bytesLeft(11);
    drawDib(dib, bytes, p.u16(2), dest, source, p.u32(0));
}

void Playback::dibStretchBlt(const Params& p, bool hasBitmap) {
    if (!hasBitmap) {
        // rop, source height, width, y, x, reserved, destination height, width, y, x.
        if (p.has(11)) {
            blitWithoutSource(QRectF(p.s16(10), p.s16(9), p.s16(8), p.s16(7)), p.u32(0));
        }
        return;
    }
    // rop, source height, width, y, x, destination height, width, y, x, DIB.
    if (!p.has(10)) {
        return;
    }
    const QRectF dest(p.s16(9), p.s16(8), p.s16(7), p.s16(6));
    // Source y is counted from the top here: the DIB stands in for a memory device context.
    const QRect source(p.s16(5), p.s16(4), p.s16(3), p.s16(2));
    drawDib(p.bytesAt(10), p.bytesLeft(10), kDibRgbColors, dest, source, p.u32(0) | 0x80000000u);
}

void Playback::dibBitBlt(const Params& p, bool hasBitmap) {
    if (!hasBitmap) {
        // rop, source y, x, reserved, height, width, destination y, x.
        if (p.has(9)) {
            blitWithoutSource(QRectF(p.s16(8), p.s16(7), p.s16(6), p.s16(5)), p.u32(0));
        }
        return;
    }
    // rop, source y, x, height, width, destination y, x, DIB.
    if (!p.has(8)) {
        return;
    }
    const QRectF dest(p.s16(7), p.s16(6), p.s16(5), p.s16(4));
    const QRect source(p.s16(3), p.s16(2), p.s16(5), p.s16(4));
    drawDib(p.bytesAt(8), p.bytesLeft(8), kDibRgbColors, dest, source, p.u32(0) | 0x80000000u);
}

void Playback::setDibToDev(const Params& p) {
    // usage, scan count, start scan, source y, x, height, width, destination y, x, DIB.
    if (!p.has(9)) {
        return;
    }
    const QRectF dest(p.s16(8), p.s16(7), p.s16(6), p.s16(5));
    const QRect source(p.s16(4), p.s16(3), p.s16(6), p.s16(5));
    drawDib(p.bytesAt(9), p.bytesLeft(9), p.u16(0), dest, source, kRopSrcCopy);
}

void Playback::patBlt(const Params& p) {
    // rop, height, width, y, x.
    if (p.has(6)) {
        blitWithoutSource(QRectF(p.s16(5), p.s16(4), p.s16(3), p.s16(2)), p.u32(0));
    }
}

void Playback::blitWithoutSource(const QRectF& logicalRect, std::uint32_t rop) {
    QPainterPath path;
    path.addRect(deviceRect(logicalRect));
    switch (rop) {
        case kRopPatCopy:
            fillDevice(path, deviceBrush(dc_.brush), QPainter::CompositionMode_SourceOver);
            break;
        case kRopPatInvert:
            fillDevice(path, deviceBrush(dc_.brush), QPainter::RasterOp_SourceXorDestination);
            break;
        case kRopDstInvert:
            fillDevice(path, QBrush(Qt::black), QPainter::RasterOp_NotDestination);
            break;
        case kRopBlackness:
            fillDevice(path, QBrush(Qt::black), QPainter::CompositionMode_SourceOver);
            break;
        case kRopWhiteness:
            fillDevice(path, QBrush(Qt::white), QPainter::CompositionMode_SourceOver);
            break;
        default:
            break;  // other operations without a source are not drawn
    }
}

void Playback::drawDib(const std::uint8_t* dib, std::size_t bytes, int usage,
                       const QRectF& logicalDest, QRect source, std::uint32_t rop) {
    // The high bit of `rop` (never set in a real operation code) marks a source counted from the
    // top of the bitmap.
    const bool sourceFromTop = (rop & 0x80000000u) != 0;
    rop &= 0x00FFFFFFu;
    if (UsesNoSource(rop)) {
        blitWithoutSource(logicalDest, rop);
        return;
    }
    const auto mode = SourceRopMode(rop);
    if (!mode || logicalDest.width() == 0 || logicalDest.height() == 0) {
        return;
    }
    const QTransform t = transform();
    const QPointF corner1 = t.map(logicalDest.topLeft());
    const QPointF corner2 = t.map(logicalDest.bottomRight());
    const QRectF target = QRectF(corner1, corner2).normalized();
    if (painter_ == nullptr) {
        noteDrawn(target);
        return;
    }
    if (!target.intersects(QRectF(QPointF(0, 0), QSizeF(outputSize_)))) {
        return;
    }
    std::optional<Bitmap32> bitmap;
    if (usage == kDibPalColors) {
        const std::vector<std::uint8_t> rewritten = WithPaletteColors(dib, bytes, palette());
        if (!rewritten.empty()) {
            bitmap = bmp::DecodePackedDib(rewritten.data(), rewritten.size());
        }
    } else {
        bitmap = bmp::DecodePackedDib(dib, bytes);
    }
    if (!bitmap || bitmap->isEmpty()) {
        return;
    }
    // Rows of a bottom-up DIB are counted from the bottom by StretchDIBits and SetDIBitsToDevice.
    source = source.normalized();
    if (!sourceFromTop && BottomUp(dib, bytes)) {
        source.moveTop(bitmap->height() - source.top() - source.height());
    }
    source &= QRect(0, 0, bitmap->width(), bitmap->height());
    if (source.isEmpty()) {
        return;
    }
    const QImage image(reinterpret_cast<const uchar*>(bitmap->data()), bitmap->width(),
                       bitmap->height(), bitmap->width() * 4, QImage::Format_RGB32);
    // A destination that runs right-to-left or bottom-to-top on the output mirrors the bitmap.
    const bool mirrorX = corner2.x() < corner1.x();
    const bool mirrorY = corner2.y() < corner1.y();
    QImage part = image.copy(source);
    if (mirrorX || mirrorY) {
        part = part.mirrored(mirrorX, mirrorY);
    }
    if (!preparePainter(false)) {
        return;
    }
    painter_->setCompositionMode(*mode);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, dc_.smoothStretch);
    const QRectF visible = target & safeBox();
    if (visible == target) {
        painter_->drawImage(target, part);
        return;
    }
    // Only the part near the picture is drawn: the rest of a huge target is cut away.
    const double sx = part.width() / target.width();
    const double sy = part.height() / target.height();
    const QRectF sourcePart((visible.left() - target.left()) * sx,
                            (visible.top() - target.top()) * sy, visible.width() * sx,
                            visible.height() * sy);
    painter_->drawImage(visible, part, sourcePart);
}

}  // namespace vorkel::imaging::wmf
