#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRegion>

#include "core/imaging/wmf/wmf_header.h"

namespace vorkel::imaging::wmf {

// A colour reference as records carry it: 0x00BBGGRR, or a palette index when the high byte is 1.
using ColorRef = std::uint32_t;

struct LogPen {
    std::uint16_t style = 0;  // PS_* line style in the low bits, end cap and join above
    std::int16_t width = 0;   // logical units; 0 draws one pixel wide
    ColorRef color = 0;
};

struct LogBrush {
    std::uint16_t style = 0;  // BS_SOLID, BS_NULL, BS_HATCHED, BS_PATTERN, BS_DIBPATTERNPT
    ColorRef color = 0xFFFFFF;
    std::uint16_t hatch = 0;
    QImage pattern;  // pattern brushes only; null when the pattern could not be decoded
};

struct LogFont {
    std::int16_t height = 0;
    std::int16_t width = 0;
    std::int16_t escapement = 0;  // tenths of a degree, counter-clockwise
    std::int16_t weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = 0;
    QByteArray faceName;  // in the font's character set, without the terminating zero
};

struct Palette {
    std::vector<ColorRef> entries;
};

struct Region {
    QRegion region;  // logical units
};

using GdiObject = std::variant<std::monostate, LogPen, LogBrush, LogFont, Palette, Region>;

constexpr std::uint16_t kBsSolid = 0;
constexpr std::uint16_t kBsNull = 1;
constexpr std::uint16_t kBsHatched = 2;
constexpr std::uint16_t kBsPattern = 3;
constexpr std::uint16_t kBsDibPattern = 5;
constexpr std::uint16_t kPsNull = 5;

// Object records decoded into objects. Each gives nothing when the record is too short; the
// caller then still fills a table slot, as the recording program counted on one.
std::optional<LogPen> ParsePen(const Params& p);
std::optional<LogBrush> ParseBrush(const Params& p);
std::optional<LogFont> ParseFont(const Params& p);
std::optional<Palette> ParsePalette(const Params& p);
std::optional<Region> ParseRegion(const Params& p);
// A DIB pattern brush; a pattern that cannot be decoded gives a hollow brush.
LogBrush ParseDibPatternBrush(const Params& p);

// The table the records index: creating takes the lowest free slot, deleting frees it. The
// header's count is the starting size; a file that creates more grows it (up to 65535 slots).
class ObjectTable {
  public:
    explicit ObjectTable(std::size_t capacity) : slots_(capacity) {}

    void add(GdiObject object);
    // The object at `index`, or nothing for an empty slot or an index outside the table.
    const GdiObject* at(std::uint32_t index) const;
    void remove(std::uint32_t index);

  private:
    std::vector<std::optional<GdiObject>> slots_;
    std::size_t firstFree_ = 0;
};

// The colour of a colour reference, looking palette indexes up in `palette`.
QColor ToColor(ColorRef ref, const Palette* palette);

}  // namespace vorkel::imaging::wmf
