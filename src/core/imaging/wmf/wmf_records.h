/*
 * Names the numbers a Windows metafile uses: record function codes, map modes, background and fill
 * modes, text alignment and ExtTextOut option flags, and binary and ternary raster operations.
 * Playback matches records against Fn and reads the other values out of device-context state. The
 * alignment masks must be applied before comparing, because a centred or baseline value equals its
 * whole mask and left or top alignment is zero.
 */
#pragma once

#include <cstdint>

namespace vorkel::imaging::wmf {

// Record functions of a Windows metafile (the low byte names the call, the high byte is the
// count of parameter words the call usually takes).
enum class Fn : std::uint16_t {
    // A record with this function ends playback.
    Eof = 0x0000,
    RealizePalette = 0x0035,
    SetPalEntries = 0x0037,
    SetBkColor = 0x0201,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetRop2 = 0x0104,
    SetRelAbs = 0x0105,
    SetPolyFillMode = 0x0106,
    SetStretchBltMode = 0x0107,
    SetTextCharExtra = 0x0108,
    SetTextColor = 0x0209,
    SetTextJustification = 0x020A,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    ScaleWindowExt = 0x0410,
    OffsetViewportOrg = 0x0211,
    ScaleViewportExt = 0x0412,
    // Example of the layout: 0x0213 is call 0x13 with two parameter words, which lineTo reads as y
    // then x.
    LineTo = 0x0213,
    MoveTo = 0x0214,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Arc = 0x0817,
    Ellipse = 0x0418,
    FloodFill = 0x0419,
    Pie = 0x081A,
    Rectangle = 0x041B,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    SaveDc = 0x001E,
    SetPixel = 0x041F,
    OffsetClipRgn = 0x0220,
    TextOut = 0x0521,
    BitBlt = 0x0922,
    StretchBlt = 0x0B23,
    Polygon = 0x0324,
    Polyline = 0x0325,
    Escape = 0x0626,
    RestoreDc = 0x0127,
    FillRegion = 0x0228,
    FrameRegion = 0x0429,
    InvertRegion = 0x012A,
    PaintRegion = 0x012B,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    ResizePalette = 0x0139,
    DibCreatePatternBrush = 0x0142,
    SetLayout = 0x0149,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SelectPalette = 0x0234,
    AnimatePalette = 0x0436,
    CreatePalette = 0x00F7,
    SetMapperFlags = 0x0231,
    Chord = 0x0830,
    ExtTextOut = 0x0A32,
    SetDibToDev = 0x0D33,
    PolyPolygon = 0x0538,
    ExtFloodFill = 0x0548,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    CreateRegion = 0x06FF,
    DibBitBlt = 0x0940,
    DibStretchBlt = 0x0B41,
    StretchDib = 0x0F43,
};

// A record stores these in a parameter word, so they are plain ints rather than a scoped enum.
enum MapMode : int {
    kMmText = 1,
    kMmLoMetric = 2,
    kMmHiMetric = 3,
    kMmLoEnglish = 4,
    kMmHiEnglish = 5,
    kMmTwips = 6,
    kMmIsotropic = 7,
    kMmAnisotropic = 8,
};

// Background modes, fill modes and text alignment flags.
constexpr int kBkTransparent = 1;
constexpr int kBkOpaque = 2;
constexpr int kFillAlternate = 1;
constexpr int kFillWinding = 2;
// When set, text is placed at and advances the current position instead of the record's anchor.
constexpr int kTaUpdateCp = 0x0001;
constexpr int kTaHorizontalMask = 0x0006;
constexpr int kTaRight = 0x0002;
// Same bits as kTaHorizontalMask, so test with (align & kTaHorizontalMask) == kTaCenter; a bare
// bit test would also match kTaRight.
constexpr int kTaCenter = 0x0006;
constexpr int kTaVerticalMask = 0x0018;
constexpr int kTaBottom = 0x0008;
// Same bits as kTaVerticalMask; zero in those bits means top alignment.
constexpr int kTaBaseline = 0x0018;
// Either flag makes ExtTextOut carry a rectangle of four words before its string.
constexpr int kEtoOpaque = 0x0002;
constexpr int kEtoClipped = 0x0004;

// Binary raster operations (SetROP2).
constexpr int kR2Nop = 11;
// Rop2Mode has no case for this value, so it falls to the default SourceOver, ordinary painting.
constexpr int kR2CopyPen = 13;

// Ternary raster operations used with bitmaps and PatBlt.
constexpr std::uint32_t kRopSrcCopy = 0x00CC0020;
constexpr std::uint32_t kRopSrcPaint = 0x00EE0086;
constexpr std::uint32_t kRopSrcAnd = 0x008800C6;
constexpr std::uint32_t kRopSrcInvert = 0x00660046;
constexpr std::uint32_t kRopSrcErase = 0x00440328;
constexpr std::uint32_t kRopNotSrcCopy = 0x00330008;
constexpr std::uint32_t kRopNotSrcErase = 0x001100A6;
constexpr std::uint32_t kRopMergePaint = 0x00BB0226;
constexpr std::uint32_t kRopPatCopy = 0x00F00021;
constexpr std::uint32_t kRopPatInvert = 0x005A0049;
constexpr std::uint32_t kRopDstInvert = 0x00550009;
constexpr std::uint32_t kRopBlackness = 0x00000042;
constexpr std::uint32_t kRopWhiteness = 0x00FF0062;

// Colour usage of a DIB record: an RGB colour table or indexes into the selected palette.
constexpr int kDibRgbColors = 0;
constexpr int kDibPalColors = 1;

}  // namespace vorkel::imaging::wmf
