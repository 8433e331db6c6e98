#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include <QRect>
#include <QSize>

namespace vorkel::imaging::wmf {

// What the headers of a metafile say: the optional placeable (Aldus) header and the metafile
// header that follows it.
struct WmfHeader {
    bool placeable = false;
    QRect bounds;  // placeable only: the picture's box in logical units, normalised
    int unitsPerInch = 0;
    std::uint16_t objectCount = 0;  // size of the object table the records expect
    std::size_t firstRecord = 0;    // offset of the first record in the data
};

// Parses and checks both headers. Nothing when the data is not a metafile: wrong key or type,
// header size or version, a placeable box of zero size or zero units per inch. The checksum of
// the placeable header is not checked, and the file size the header gives is not trusted: real
// files disagree with it.
[[nodiscard]] std::optional<WmfHeader> ParseHeader(const std::uint8_t* data, std::size_t size);

// The placeable box converted from its units per inch to 96 dots per inch, rounded, at least 1.
QSize PlaceableSize(const WmfHeader& header);

// One record: its function and its parameter bytes (the record without its 6-byte prefix).
struct Record {
    std::uint16_t function = 0;
    const std::uint8_t* params = nullptr;
    std::size_t paramBytes = 0;
};

// Walks the records from the first one. It stops at META_EOF, at a record shorter than its own
// prefix and at a record whose size points past the end of the data.
class RecordCursor {
  public:
    RecordCursor(const std::uint8_t* data, std::size_t size, std::size_t offset)
        : data_(data), size_(size), offset_(offset) {}

    // The next record, or nothing once the walk has ended.
    std::optional<Record> next();
    // True when the walk ended at a META_EOF record (the records are complete).
    bool reachedEnd() const { return reachedEnd_; }
    // Where the walk is: the offset of the record next() reads next, or where it stopped.
    std::size_t offset() const { return offset_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_;
    bool done_ = false;
    bool reachedEnd_ = false;
};

// Nothing when every record up to META_EOF lies inside the data; otherwise the offset of the
// first record that does not.
std::optional<std::size_t> IncompleteRecordAt(const std::uint8_t* data, std::size_t size,
                                              const WmfHeader& header);

// Bounds-checked little-endian reading of a record's parameter words. Reads past the end give 0;
// handlers check `has` first.
class Params {
  public:
    explicit Params(const Record& record) : data_(record.params), size_(record.paramBytes) {}

    std::size_t words() const { return size_ / 2; }
    bool has(std::size_t wordCount) const { return wordCount <= words(); }
    std::uint16_t u16(std::size_t word) const;
    std::int16_t s16(std::size_t word) const { return static_cast<std::int16_t>(u16(word)); }
    std::uint32_t u32(std::size_t word) const {
        return u16(word) | (static_cast<std::uint32_t>(u16(word + 1)) << 16);
    }
    // The bytes from a word offset to the end of the record (empty past the end).
    const std::uint8_t* bytesAt(std::size_t word) const {
        return word * 2 <= size_ ? data_ + word * 2 : data_ + size_;
    }
    std::size_t bytesLeft(std::size_t word) const {
        return word * 2 <= size_ ? size_ - word * 2 : 0;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

std::uint16_t ReadU16(const std::uint8_t* p);
std::uint32_t ReadU32(const std::uint8_t* p);

}  // namespace vorkel::imaging::wmf
