/*
 * Decodes the parameters of object-creating records into pens, brushes, fonts, palettes and
 * regions, and keeps them in a slot table that later records address by index. Each parser first
 * checks a minimum word count, then reads through Params, whose reads past the end give 0. Its
 * result goes to ObjectTable::add, which fills the lowest free slot. ToColor turns a colour
 * reference into a QColor, looking palette indexes up in the selected palette.
 */
#include "core/imaging/wmf/wmf_objects.h"

#include <QRect>

#include "core/imaging/bmp/dib.h"

namespace vorkel::imaging::wmf {

namespace {

// The table grows one slot at a time up to this count; once it is full, add drops the object.
constexpr std::size_t kMaxSlots = 65535;
constexpr std::size_t kFaceNameBytes = 32;
// Caps how many rectangles one region record adds to its QRegion, however many scans and pairs it
// claims.
constexpr std::size_t kMaxRegionRects = 4096;

}  // namespace

std::optional<LogPen> ParsePen(const Params& p) {
    // Style, width as a point (x used, y ignored), colour.
    if (!p.has(5)) {
        return std::nullopt;
    }
    // Word 0 is the style, word 1 the width's x, word 2 the ignored y, and words 3 and 4 the
    // colour; hence the five words checked above.
    return LogPen{p.u16(0), p.s16(1), p.u32(3)};
}

std::optional<LogBrush> ParseBrush(const Params& p) {
    if (!p.has(4)) {
        return std::nullopt;
    }
    LogBrush brush;
    brush.style = p.u16(0);
    // The colour takes words 1 and 2 as one 32-bit value, so the hatch sits at word 3.
    brush.color = p.u32(1);
    brush.hatch = p.u16(3);
    return brush;
}

std::optional<LogFont> ParseFont(const Params& p) {
    if (!p.has(9)) {
        return std::nullopt;
    }
    LogFont font;
    font.height = p.s16(0);
    font.width = p.s16(1);
    font.escapement = p.s16(2);
    font.weight = p.s16(4);
    // Word 3 is not read. The four bytes at word 5 (byte 10) are italic, underline, strike-out and
    // character set. Words 7 and 8 are skipped, and the face name starts at word 9.
    const std::uint8_t* bytes = p.bytesAt(5);
    font.italic = bytes[0] != 0;
    font.underline = bytes[1] != 0;
    font.strikeOut = bytes[2] != 0;
    font.charSet = bytes[3];
    // The name ends at the first zero byte, at 32 bytes, or at the end of the record, whichever
    // comes first. With 20 bytes left and no zero, all 20 are taken.
    const std::size_t nameBytes = std::min(kFaceNameBytes, p.bytesLeft(9));
    const std::uint8_t* name = p.bytesAt(9);
    std::size_t length = 0;
    while (length < nameBytes && name[length] != 0) {
        ++length;
    }
    font.faceName = QByteArray(reinterpret_cast<const char*>(name), static_cast<qsizetype>(length));
    return font;
}

std::optional<Palette> ParsePalette(const Params& p) {
    // Version word, entry count, then red, green, blue, flags per entry.
    if (!p.has(2)) {
        return std::nullopt;
    }
    // The claimed count is clamped to the 4-byte entries actually present: a count of 300 with 40
    // bytes left gives 10 entries.
    const std::size_t count = std::min<std::size_t>(p.u16(1), p.bytesLeft(2) / 4);
    Palette palette;
    palette.entries.reserve(count);
    const std::uint8_t* entry = p.bytesAt(2);
    for (std::size_t i = 0; i < count; ++i, entry += 4) {
        // The flags byte (entry[3]) is dropped, so each stored entry has a zero high byte and
        // reads as a plain RGB reference.
        palette.entries.push_back(
            static_cast<ColorRef>(entry[0] | (entry[1] << 8) | (entry[2] << 16)));
    }
    return palette;
}

std::optional<Region> ParseRegion(const Params& p) {
    // nextInChain, objectType, objectCount (2 words), regionSize, scanCount, maxScan, bounding
    // box (4 words), then the scans: count, top, bottom, count/2 pairs of left and right, count.
    if (!p.has(11)) {
        return std::nullopt;
    }
    // The scan count is word 5. The scans start at word 11, after the four-word bounding box in
    // words 7 to 10.
    const std::size_t scanCount = p.u16(5);
    std::size_t word = 11;
    Region region;
    std::size_t rects = 0;
    for (std::size_t scan = 0; scan < scanCount; ++scan) {
        // A truncated scan ends the walk, and the rectangles read so far are kept.
        if (!p.has(word + 3)) {
            break;
        }
        const std::size_t count = p.u16(word);
        const int top = p.s16(word + 1);
        const int bottom = p.s16(word + 2);
        const std::size_t pairs = count / 2;
        // A scan takes its three leading words, two per pair, and the trailing count word. With
        // count 4 that is 3 + 4 + 1 = 8 words.
        if (!p.has(word + 3 + pairs * 2 + 1)) {
            break;
        }
        for (std::size_t i = 0; i < pairs; ++i) {
            const int left = p.s16(word + 3 + i * 2);
            const int right = p.s16(word + 4 + i * 2);
            // Empty or inverted spans are skipped. Right and bottom are exclusive, hence the minus
            // one for QRect's inclusive corners: left 0, right 10 gives width 10.
            if (right > left && bottom > top && rects < kMaxRegionRects) {
                region.region += QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
                ++rects;
            }
        }
        word += 3 + pairs * 2 + 1;
    }
    return region;
}

LogBrush ParseDibPatternBrush(const Params& p) {
    // Style, colour usage, then a packed DIB.
    LogBrush brush;
    // The brush starts hollow, so a short record or an undecodable DIB still gives a slot that
    // draws nothing.
    brush.style = kBsNull;
    if (!p.has(2)) {
        return brush;
    }
    // The packed DIB runs from word 2 to the end of the record.
    auto dib = bmp::DecodePackedDib(p.bytesAt(2), p.bytesLeft(2));
    if (dib && !dib->isEmpty()) {
        brush.style = kBsDibPattern;
        brush.pattern = dib->toImage().convertToFormat(QImage::Format_RGB32);
    }
    return brush;
}

void ObjectTable::add(GdiObject object) {
    // firstFree_ never lies above the lowest free slot, so scanning forward from it past filled
    // slots finds that slot.
    while (firstFree_ < slots_.size() && slots_[firstFree_]) {
        ++firstFree_;
    }
    // With no free slot, the table grows by one, unless it is at kMaxSlots.
    if (firstFree_ == slots_.size()) {
        if (slots_.size() >= kMaxSlots) {
            return;
        }
        slots_.emplace_back();
    }
    slots_[firstFree_] = std::move(object);
    // The next add resumes scanning just past the slot filled here.
    ++firstFree_;
}

const GdiObject* ObjectTable::at(std::uint32_t index) const {
    if (index >= slots_.size() || !slots_[index]) {
        return nullptr;
    }
    // The pointer points into the vector's storage, so an add that grows the table can move it.
    return &*slots_[index];
}

void ObjectTable::remove(std::uint32_t index) {
    if (index >= slots_.size()) {
        return;
    }
    slots_[index].reset();
    // Pulling firstFree_ down to a freed index keeps it at or below the lowest free slot, so the
    // next add reuses this one.
    firstFree_ = std::min<std::size_t>(firstFree_, index);
}

QColor ToColor(ColorRef ref, const Palette* palette) {
    // A high byte of 1 marks a palette index in the low 16 bits. Without a palette, or with an
    // index past its end, the colour is black. Any other high byte is ignored and the value is
    // read as RGB.
    if ((ref >> 24) == 0x01) {
        const std::size_t index = ref & 0xFFFFu;
        if (palette != nullptr && index < palette->entries.size()) {
            ref = palette->entries[index];
        } else {
            ref = 0;
        }
    }
    // The low byte is red, the next green, and the third blue.
    return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                  static_cast<int>((ref >> 16) & 0xFF));
}

}  // namespace vorkel::imaging::wmf
