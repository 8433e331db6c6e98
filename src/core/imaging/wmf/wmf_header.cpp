/*
 * Parses the start of a Windows metafile: an optional placeable header that gives bounds and units
 * per inch, then the metafile header, whose object count and first record offset are returned.
 * RecordCursor walks the records from that offset. Each record starts with a 32-bit word count and
 * a 16-bit function. The walk stops at the end record, at a record too short or too long for the
 * data, or at the end of the data. IncompleteRecordAt uses the same walk to report where damaged
 * data begins, and PlaceableSize turns placeable bounds into a pixel size at 96 dots per inch.
 */
#include "core/imaging/wmf/wmf_header.h"

#include <cmath>
#include <cstdlib>

#include "core/imaging/wmf/wmf_records.h"

namespace vorkel::imaging::wmf {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableBytes = 22;
constexpr std::size_t kMetaHeaderBytes = 18;
constexpr std::size_t kRecordPrefixBytes = 6;

}  // namespace

// Little-endian: bytes 0x34 0x12 give 0x1234. The caller must have two readable bytes at p.
std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* p) {
    return ReadU16(p) | (static_cast<std::uint32_t>(ReadU16(p + 2)) << 16);
}

std::uint16_t Params::u16(std::size_t word) const {
    // A word past the parameter data reads as 0 instead of reading beyond the record.
    if (!has(word + 1)) {
        return 0;
    }
    return ReadU16(data_ + word * 2);
}

std::optional<WmfHeader> ParseHeader(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < kMetaHeaderBytes) {
        return std::nullopt;
    }
    WmfHeader header;
    std::size_t offset = 0;
    // In a placeable file, the bounds are four signed 16-bit values at bytes 6 to 13 and the units
    // per inch are at byte 14; the metafile header follows at byte 22.
    if (ReadU32(data) == kPlaceableKey) {
        if (size < kPlaceableBytes + kMetaHeaderBytes) {
            return std::nullopt;
        }
        const auto coord = [&](std::size_t at) {
            return static_cast<int>(static_cast<std::int16_t>(ReadU16(data + at)));
        };
        const int left = coord(6);
        const int top = coord(8);
        const int right = coord(10);
        const int bottom = coord(12);
        header.unitsPerInch = ReadU16(data + 14);
        // The corners may come in either order. Example: left 100 and right -50 give x -50 and
        // width 150.
        header.bounds = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                              QSize(std::abs(right - left), std::abs(bottom - top)));
        if (header.unitsPerInch == 0 || header.bounds.isEmpty()) {
            return std::nullopt;
        }
        header.placeable = true;
        offset = kPlaceableBytes;
    }
    const std::uint8_t* meta = data + offset;
    const std::uint16_t type = ReadU16(meta);
    const std::uint16_t headerWords = ReadU16(meta + 2);
    const std::uint16_t version = ReadU16(meta + 4);
    if ((type != 1 && type != 2) || headerWords != kMetaHeaderBytes / 2 ||
        (version != 0x0100 && version != 0x0300)) {
        return std::nullopt;
    }
    header.objectCount = ReadU16(meta + 10);
    header.firstRecord = offset + kMetaHeaderBytes;
    return header;
}

QSize PlaceableSize(const WmfHeader& header) {
    const auto at96 = [&](int units) {
        // Example: 1440 units at 1440 units per inch give 96 pixels; no side is ever below 1
        // pixel.
        const double pixels = std::round(units * 96.0 / header.unitsPerInch);
        return std::max(1, static_cast<int>(pixels));
    };
    return {at96(header.bounds.width()), at96(header.bounds.height())};
}

std::optional<Record> RecordCursor::next() {
    // offset_ is checked against size_ first, so size_ - offset_ cannot wrap around.
    if (done_ || offset_ > size_ || size_ - offset_ < kRecordPrefixBytes) {
        done_ = true;
        return std::nullopt;
    }
    // The word count is widened to 64 bits so that doubling it cannot overflow; a count of
    // 0xFFFFFFFF then fails the size check below.
    const std::uint64_t words = ReadU32(data_ + offset_);
    const std::uint16_t function = ReadU16(data_ + offset_ + 4);
    const std::uint64_t bytes = words * 2;
    // The end record is recognised before its size is checked, so its size field never matters.
    if (function == static_cast<std::uint16_t>(Fn::Eof)) {
        done_ = true;
        reachedEnd_ = true;
        return std::nullopt;
    }
    // A size below the 6-byte prefix is refused: a size of 0 would never advance offset_ and would
    // repeat the same record without end.
    if (bytes < kRecordPrefixBytes || bytes > size_ - offset_) {
        done_ = true;
        return std::nullopt;
    }
    Record record;
    record.function = function;
    record.params = data_ + offset_ + kRecordPrefixBytes;
    record.paramBytes = static_cast<std::size_t>(bytes) - kRecordPrefixBytes;
    offset_ += static_cast<std::size_t>(bytes);
    return record;
}

std::optional<std::size_t> IncompleteRecordAt(const std::uint8_t* data, std::size_t size,
                                              const WmfHeader& header) {
    RecordCursor cursor(data, size, header.firstRecord);
    while (cursor.next()) {
    }
    // The result is the offset where the walk stopped, meaning the first record that could not be
    // read; it is empty only when the end record was reached.
    if (cursor.reachedEnd()) {
        return std::nullopt;
    }
    return cursor.offset();
}

}  // namespace vorkel::imaging::wmf
