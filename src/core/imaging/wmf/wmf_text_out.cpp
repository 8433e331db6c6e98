// TextOut and ExtTextOut: text placed by the alignment flags, in the selected font mapped
// through the window and viewport, turned by the font's escapement.
#include <cmath>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include "core/imaging/wmf/wmf_charset.h"
#include "core/imaging/wmf/wmf_playback.h"

namespace vorkel::imaging::wmf {

namespace {

constexpr double kDefaultFontPixels = 16.0;  // height 0: the system's default size
// Widths the font's own average width may be stretched to, in percent. Wider glyphs are more than
// FreeType's rasteriser takes (it fails and Qt then reads a glyph that was never made).
constexpr int kMinStretch = 10;
constexpr int kMaxStretch = 400;

// Where text of `width` and the font's ascent and descent starts, relative to its anchor, in
// the text's own frame (x along the baseline, y down).
QPointF AlignedOrigin(int align, double width, double ascent, double descent) {
    QPointF origin;
    if ((align & kTaHorizontalMask) == kTaCenter) {
        origin.setX(-width / 2);
    } else if ((align & kTaHorizontalMask) == kTaRight) {
        origin.setX(-width);
    }
    if ((align & kTaVerticalMask) == kTaBaseline) {
        origin.setY(0);
    } else if ((align & kTaVerticalMask) == kTaBottom) {
        origin.setY(-descent);
    } else {
        origin.setY(ascent);
    }
    return origin;
}

// A Qt font for a logical font whose character height (negative) or cell height (positive) is
// `pixels` output pixels and whose average character width, when given, is `widthPixels`.
QFont MakeFont(const LogFont& logFont, double pixels, double widthPixels) {
    QFont font(DecodeFaceName(logFont.faceName, logFont.charSet));
    font.setKerning(false);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    if (logFont.height > 0) {
        // Cell height: shrink the em so that ascent + descent fill the cell.
        const double cell = QFontMetricsF(font).height();
        if (cell > 0) {
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * pixels / cell))));
        }
    }
    if (logFont.weight > 0) {
        font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(logFont.weight, 1, 1000)));
    }
    font.setItalic(logFont.italic);
    font.setUnderline(logFont.underline);
    font.setStrikeOut(logFont.strikeOut);
    if (widthPixels > 0) {
        const double average = QFontMetricsF(font).averageCharWidth();
        if (average > 0) {
            font.setStretch(std::clamp(static_cast<int>(std::lround(100 * widthPixels / average)),
                                       kMinStretch, kMaxStretch));
        }
    }
    return font;
}

bool HaveGuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

void Playback::textOut(const Params& p) {
    // Length, the string padded to a word, y, x.
    if (!p.has(1)) {
        return;
    }
    const std::size_t length = p.u16(0);
    const std::size_t stringWords = (length + 1) / 2;
    if (!p.has(1 + stringWords + 2)) {
        return;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(p.bytesAt(1)),
                           static_cast<qsizetype>(length));
    const QPoint anchor(p.s16(1 + stringWords + 1), p.s16(1 + stringWords));
    drawText(anchor, bytes, {}, 0, nullptr);
}

void Playback::extTextOut(const Params& p) {
    // y, x, length, options, [rectangle: left, top, right, bottom], string padded to a word,
    // [one advance per byte].
    if (!p.has(4)) {
        return;
    }
    const QPoint anchor(p.s16(1), p.s16(0));
    const std::size_t length = p.u16(2);
    const int options = p.u16(3);
    std::size_t word = 4;
    QRectF rect;
    const bool hasRect = (options & (kEtoOpaque | kEtoClipped)) != 0;
    if (hasRect) {
        if (!p.has(8)) {
            return;
        }
        rect = QRectF(QPointF(p.s16(4), p.s16(5)), QPointF(p.s16(6), p.s16(7))).normalized();
        word = 8;
    }
    const std::size_t stringWords = (length + 1) / 2;
    if (!p.has(word + stringWords)) {
        return;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(p.bytesAt(word)),
                           static_cast<qsizetype>(length));
    word += stringWords;
    std::vector<int> dx;
    if (p.has(word + length)) {
        dx.reserve(length);
        for (std::size_t i = 0; i < length; ++i) {
            dx.push_back(p.s16(word + i));
        }
    }
    drawText(anchor, bytes, dx, options, hasRect ? &rect : nullptr);
}

void Playback::drawText(QPoint anchor, const QByteArray& bytes, const std::vector<int>& dx,
                        int options, const QRectF* logicalRect) {
    const QTransform t = transform();
    const bool updateCp = (dc_.textAlign & kTaUpdateCp) != 0;
    const QPointF origin = t.map(QPointF(updateCp ? dc_.currentPosition : anchor));
    const double sx = std::abs(t.m11());
    const double sy = std::abs(t.m22());

    if (logicalRect != nullptr && (options & kEtoOpaque) != 0) {
        QPainterPath box;
        box.addRect(deviceRect(*logicalRect));
        fillDevice(box, QBrush(color(dc_.bkColor)), QPainter::CompositionMode_SourceOver);
    }
    const std::vector<TextChar> chars = DecodeText(bytes, dc_.font.charSet, dc_.font.faceName);
    if (chars.empty()) {
        return;
    }
    const double maxPixels = 2.0 * std::max(outputSize_.width(), outputSize_.height());
    const double pixels = std::min(
        dc_.font.height == 0 ? kDefaultFontPixels * sy : std::abs(dc_.font.height) * sy, maxPixels);
    const bool drawGlyphs = painter_ != nullptr && pixels >= 1.0 && HaveGuiApplication();

    QFont font;
    std::optional<QFontMetricsF> metrics;
    double ascent = 0.9 * pixels;
    double descent = 0.25 * pixels;
    if (drawGlyphs) {
        font = MakeFont(dc_.font, pixels, std::min(std::abs(dc_.font.width) * sx, maxPixels));
        metrics.emplace(font);
        ascent = metrics->ascent();
        descent = metrics->descent();
    }
    std::vector<double> advances;
    advances.reserve(chars.size());
    std::size_t byte = 0;
    for (const TextChar& c : chars) {
        double advance = 0;
        if (!dx.empty()) {
            for (int i = 0; i < c.bytes && byte < dx.size(); ++i, ++byte) {
                advance += dx[byte] * sx;
            }
        } else {
            advance =
                (metrics ? metrics->horizontalAdvance(c.text) : 0.6 * pixels) + dc_.charExtra * sx;
        }
        advances.push_back(advance);
    }
    double width = 0;
    for (const double advance : advances) {
        width += advance;
    }
    const QPointF start = AlignedOrigin(dc_.textAlign, width, ascent, descent);
    const QRectF cell(start.x(), start.y() - ascent, width, ascent + descent);
    QTransform frame;
    frame.translate(origin.x(), origin.y());
    frame.rotate(-dc_.font.escapement / 10.0);

    if (updateCp && sx > 0) {
        const int horizontal = dc_.textAlign & kTaHorizontalMask;
        const double moved = horizontal == kTaRight ? -width : horizontal == kTaCenter ? 0 : width;
        dc_.currentPosition.rx() += static_cast<int>(std::lround(moved / t.m11()));
    }
    if (painter_ == nullptr) {
        noteDrawn(frame.mapRect(cell), true);
        return;
    }
    const QRectF safe = safeBox();
    if (!drawGlyphs || !safe.contains(origin) || !preparePainter(false)) {
        return;
    }
    painter_->save();
    if (logicalRect != nullptr && (options & kEtoClipped) != 0) {
        painter_->setClipRect(deviceRect(*logicalRect),
                              painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->setBackgroundMode(Qt::TransparentMode);
    painter_->setWorldTransform(frame);
    if (dc_.bkMode == kBkOpaque) {
        painter_->fillRect(cell, color(dc_.bkColor));
    }
    painter_->setFont(font);
    painter_->setPen(color(dc_.textColor));
    if (dx.empty()) {
        QString text;
        for (const TextChar& c : chars) {
            text += c.text;
        }
        painter_->drawText(start, text);
    } else {
        double x = start.x();
        const double reach = safe.width() + safe.height();
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if (std::abs(x) < reach) {
                painter_->drawText(QPointF(x, start.y()), chars[i].text);
            }
            x += advances[i];
        }
    }
    painter_->restore();
}

}  // namespace vorkel::imaging::wmf
