// Playing metafiles: the mapping of logical units, fill modes, text placement, the object table,
// saved device contexts, clipping, bitmaps and raster operations. Every picture here is a
// placeable 100 x 100 pixel metafile built in the test.
#include <gtest/gtest.h>

#include "core/imaging/wmf/wmf_player.h"
#include "wmf_builder.h"

namespace vorkel::imaging::wmf {
namespace {

using testing::WmfBuilder;
using F = WmfBuilder::Fn;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;

// A 100 x 100 pixel picture whose logical units are pixels.
WmfBuilder Picture() {
    return WmfBuilder().placeable(0, 0, 100, 100, 96).objects(8);
}

// Records that create a solid brush of 0xRRGGBB (COLORREF is 0x00BBGGRR).
WmfBuilder& SolidBrush(WmfBuilder& b, std::uint32_t rgb) {
    const std::uint32_t ref = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return b.add(F::CreateBrushIndirect,
                 {0, static_cast<int>(ref & 0xFFFF), static_cast<int>(ref >> 16), 0});
}

WmfBuilder& NullPen(WmfBuilder& b) {
    return b.add(F::CreatePenIndirect, {5, 0, 0, 0, 0});
}

WmfBuilder& Rect(WmfBuilder& b, int left, int top, int right, int bottom) {
    return b.add(F::Rectangle, {bottom, right, top, left});
}

Bitmap32 Render(const WmfBuilder& builder) {
    const auto bytes = builder.bytes();
    auto bitmap = RenderWmf(bytes.data(), bytes.size());
    EXPECT_TRUE(bitmap);
    return bitmap ? *bitmap : Bitmap32();
}

std::uint32_t Rgb(const Bitmap32& bitmap, int x, int y) {
    return bitmap.pixel(x, y) & 0xFFFFFF;
}

// The box of pixels that are not white, or an empty rectangle.
QRect InkBox(const Bitmap32& bitmap) {
    QRect box;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (Rgb(bitmap, x, y) != kWhite) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST(WmfRender, PictureStartsWhiteAndOpaque) {
    const Bitmap32 bitmap = Render(Picture());
    ASSERT_EQ(bitmap.width(), 100);
    EXPECT_EQ(bitmap.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(bitmap.pixel(99, 99), 0xFFFFFFFFu);
}

// Each case sets up a mapping under which `rect` lands on output pixels 10..30 in x and y.
struct MappingCase {
    const char* name;
    std::vector<std::pair<F, std::vector<int>>> setup;
    QRect rect;  // logical left, top, right, bottom as QRect(QPoint, QPoint)
};

class WmfMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(WmfMapping, PutsTheRectangleAtTheSameOutputPixels) {
    const MappingCase& c = GetParam();
    WmfBuilder b = Picture();
    for (const auto& [function, words] : c.setup) {
        std::vector<std::uint8_t> bytes;
        for (const int w : words) {
            WmfBuilder::PutU16(bytes, static_cast<std::uint16_t>(w));
        }
        b.addBytes(function, bytes);
    }
    SolidBrush(b, kBlack).add(F::SelectObject, {0});
    NullPen(b).add(F::SelectObject, {1});
    Rect(b, c.rect.left(), c.rect.top(), c.rect.right(), c.rect.bottom());
    const Bitmap32 bitmap = Render(b);
    const QRect ink = InkBox(bitmap);
    EXPECT_NEAR(ink.left(), 10, 1) << c.name;
    EXPECT_NEAR(ink.top(), 10, 1) << c.name;
    EXPECT_NEAR(ink.right(), 29, 1) << c.name;
    EXPECT_NEAR(ink.bottom(), 29, 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WmfMapping,
    ::testing::Values(
        MappingCase{"box mapped onto the picture", {}, QRect(QPoint(10, 10), QPoint(30, 30))},
        MappingCase{"anisotropic window 10x",
                    {{F::SetWindowOrg, {0, 0}}, {F::SetWindowExt, {1000, 1000}}},
                    QRect(QPoint(100, 100), QPoint(300, 300))},
        MappingCase{"window with y upwards",
                    {{F::SetWindowOrg, {1000, 0}}, {F::SetWindowExt, {-1000, 1000}}},
                    QRect(QPoint(100, 900), QPoint(300, 700))},
        MappingCase{"anisotropic with different scales",
                    {{F::SetWindowExt, {50, 1000}}},
                    QRect(QPoint(100, 5), QPoint(300, 15))},
        MappingCase{"isotropic keeps the smaller scale",
                    {{F::SetMapMode, {7}}, {F::SetWindowExt, {500, 1000}}},
                    QRect(QPoint(100, 100), QPoint(300, 300))},
        MappingCase{"text mode with a window origin",
                    {{F::SetMapMode, {1}}, {F::SetWindowOrg, {-10, -10}}},
                    QRect(QPoint(0, 0), QPoint(20, 20))},
        MappingCase{"viewport origin",
                    {{F::SetViewportOrg, {10, 10}}},
                    QRect(QPoint(0, 0), QPoint(20, 20))},
        MappingCase{"viewport extent",
                    {{F::SetViewportExt, {200, 200}}},
                    QRect(QPoint(5, 5), QPoint(15, 15))},
        MappingCase{"scaled window extent",
                    {{F::SetWindowExt, {100, 100}}, {F::ScaleWindowExt, {1, 10, 1, 10}}},
                    QRect(QPoint(100, 100), QPoint(300, 300))},
        MappingCase{"low English: hundredths of an inch, y upwards",
                    {{F::SetMapMode, {4}}},
                    QRect(QPoint(11, -11), QPoint(31, -31))}));

struct FillModeCase {
    int mode;
    std::uint32_t centre;
};

class WmfPolyFillMode : public ::testing::TestWithParam<FillModeCase> {};

TEST_P(WmfPolyFillMode, DecidesWhetherNestedPolygonsLeaveAHole) {
    WmfBuilder b = Picture();
    SolidBrush(b, kBlue).add(F::SelectObject, {0});
    NullPen(b).add(F::SelectObject, {1});
    b.add(F::SetPolyFillMode, {GetParam().mode});
    // Two squares drawn the same way round, the small one inside the big one.
    b.add(F::PolyPolygon, {2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90,  //
                           40, 40, 60, 40, 60, 60, 40, 60});
    const Bitmap32 bitmap = Render(b);
    EXPECT_EQ(Rgb(bitmap, 20, 20), kBlue);
    EXPECT_EQ(Rgb(bitmap, 50, 50), GetParam().centre);
}

INSTANTIATE_TEST_SUITE_P(Modes, WmfPolyFillMode,
                         ::testing::Values(FillModeCase{1, kWhite},   // alternate
                                           FillModeCase{2, kBlue}));  // winding

// Text "MM" in a 20-pixel font at (50, 50), under an alignment; where its ink lies.
QRect TextInk(int align, int height = -20, int windowExt = 0, int width = 0, int escapement = 0) {
    WmfBuilder b = Picture();
    if (windowExt != 0) {
        b.add(F::SetWindowExt, {windowExt, windowExt});
    }
    std::vector<std::uint8_t> font;
    for (const int w : {height, width, escapement, 0, 400}) {
        WmfBuilder::PutU16(font, static_cast<std::uint16_t>(w));
    }
    font.insert(font.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    for (const char c : std::string("Arial")) {
        font.push_back(static_cast<std::uint8_t>(c));
    }
    font.resize(font.size() + 27, 0);
    b.addBytes(F::CreateFontIndirect, font).add(F::SelectObject, {0});
    b.add(F::SetBkMode, {1}).add(F::SetTextAlign, {align});
    const int at = windowExt != 0 ? 50 * windowExt / 100 : 50;
    b.add(F::TextOut, {2, 'M' | ('M' << 8), at, at});
    return InkBox(Render(b));
}

TEST(WmfText, HorizontalAlignmentPlacesTheTextAgainstItsAnchor) {
    const QRect left = TextInk(0);
    const QRect right = TextInk(2);
    const QRect centre = TextInk(6);
    ASSERT_FALSE(left.isEmpty());
    EXPECT_GE(left.left(), 49);
    EXPECT_LE(right.right(), 51);
    EXPECT_LT(centre.left(), 50);
    EXPECT_GT(centre.right(), 50);
    EXPECT_NEAR(centre.center().x(), 50, 2);
}

TEST(WmfText, VerticalAlignmentPlacesTheTextAgainstItsAnchor) {
    const QRect top = TextInk(0);
    const QRect baseline = TextInk(24);
    const QRect bottom = TextInk(8);
    ASSERT_FALSE(top.isEmpty());
    EXPECT_GE(top.top(), 50);
    EXPECT_NEAR(baseline.bottom(), 49, 1);  // M sits on the baseline
    EXPECT_LE(bottom.bottom(), 50);
    EXPECT_LT(bottom.bottom(), baseline.bottom());
}

TEST(WmfText, FontHeightIsCharacterHeightWhenNegativeAndCellHeightWhenPositive) {
    const int characterHeight = TextInk(0, -40).height();
    const int cellHeight = TextInk(0, 40).height();
    EXPECT_GT(characterHeight, cellHeight);
    // The height is in logical units: a window twice as large halves the text.
    EXPECT_NEAR(TextInk(0, -80, 200).height(), characterHeight, 2);
}

TEST(WmfText, ExtremeFontsAreDrawnWithinLimits) {
    // Widest and tallest fonts a record can ask for, turned: drawn (or left out) without harm.
    EXPECT_FALSE(TextInk(0, -384, 0, 32767).isEmpty());
    TextInk(0, -32768, 0, 32767, 450);
    TextInk(0, 32767, 0, -32768, -3600);
    EXPECT_FALSE(TextInk(24, -20, 0, 1).isEmpty());
}

// Pie, chord and arc of the circle in the whole picture, from the right (100, 50) round
// counter-clockwise to the top (50, 0).
struct ArcCase {
    F function;
    QPoint probe;
    std::uint32_t expected;
};

class WmfArcs : public ::testing::TestWithParam<ArcCase> {};

TEST_P(WmfArcs, RunCounterClockwiseFromStartToEnd) {
    WmfBuilder b = Picture();
    SolidBrush(b, kBlue).add(F::SelectObject, {0});
    b.add(F::CreatePenIndirect, {0, 6, 0, 0, 0}).add(F::SelectObject, {1});  // black, 6 wide
    b.add(GetParam().function, {0, 50, 50, 100, 100, 100, 0, 0});  // end, start, rectangle
    const Bitmap32 bitmap = Render(b);
    EXPECT_EQ(Rgb(bitmap, GetParam().probe.x(), GetParam().probe.y()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WmfArcs,
    ::testing::Values(ArcCase{F::Pie, {60, 40}, kBlue},     // inside the quarter
                      ArcCase{F::Pie, {30, 30}, kWhite},    // the next quarter
                      ArcCase{F::Pie, {70, 70}, kWhite},    // the quarter before
                      ArcCase{F::Chord, {80, 20}, kBlue},   // between chord and arc
                      ArcCase{F::Chord, {60, 40}, kWhite},  // the centre's side of the chord
                      ArcCase{F::Arc, {80, 20}, kWhite},    // arcs are never filled
                      ArcCase{F::Arc, {98, 50}, kBlack}));  // but outlined

// A region of two rectangles (10..40 and 60..90 across, 10..40 down).
std::vector<std::uint8_t> TwoRectRegion() {
    std::vector<std::uint8_t> bytes;
    for (const int w : {0, 6, 0, 0, 0, 1, 0, 10, 10, 90, 40, 4, 10, 40, 10, 40, 60, 90, 4}) {
        WmfBuilder::PutU16(bytes, static_cast<std::uint16_t>(w));
    }
    return bytes;
}

TEST(WmfRegions, FillRegionAndSelectClipRegionUseTheRegion) {
    WmfBuilder b = Picture();
    b.addBytes(F::CreateRegion, TwoRectRegion());  // slot 0
    SolidBrush(b, kRed);                           // slot 1
    NullPen(b).add(F::SelectObject, {2});
    b.add(F::FillRegion, {0, 1});
    b.add(F::SelectClipRegion, {0});
    SolidBrush(b, kGreen).add(F::SelectObject, {3});
    Rect(b, 0, 25, 100, 100);
    const Bitmap32 bitmap = Render(b);
    EXPECT_EQ(Rgb(bitmap, 20, 15), kRed);
    EXPECT_EQ(Rgb(bitmap, 70, 15), kRed);
    EXPECT_EQ(Rgb(bitmap, 50, 15), kWhite);
    EXPECT_EQ(Rgb(bitmap, 20, 35), kGreen);  // the rectangle, clipped to the region
    EXPECT_EQ(Rgb(bitmap, 50, 35), kWhite);
    EXPECT_EQ(Rgb(bitmap, 20, 60), kWhite);
}

TEST(WmfObjects, CreateTakesTheLowestFreeSlotAndDeleteFreesIt) {
    WmfBuilder b = Picture();
    NullPen(b);            // slot 0
    SolidBrush(b, kRed);   // slot 1
    SolidBrush(b, kBlue);  // slot 2
    b.add(F::SelectObject, {0}).add(F::DeleteObject, {1});
    SolidBrush(b, kGreen);                                   // slot 1 again
    b.add(F::SelectObject, {1}).add(F::SelectObject, {77});  // no such object: ignored
    Rect(b, 0, 0, 50, 50);
    b.add(F::SelectObject, {2}).add(F::DeleteObject, {2});  // deleted while selected: still in use
    Rect(b, 50, 50, 100, 100);
    const Bitmap32 bitmap = Render(b);
    EXPECT_EQ(Rgb(bitmap, 25, 25), kGreen);
    EXPECT_EQ(Rgb(bitmap, 75, 75), kBlue);
}

TEST(WmfObjects, SaveDcAndRestoreDcBringBackBrushAndMapping) {
    WmfBuilder b = Picture();
    NullPen(b).add(F::SelectObject, {0});
    SolidBrush(b, kRed).add(F::SelectObject, {1});
    b.add(F::SaveDc, {});
    SolidBrush(b, kBlue).add(F::SelectObject, {2});
    b.add(F::SaveDc, {});
    b.add(F::SetWindowOrg, {-50, -50});  // y, x
    Rect(b, 0, 0, 10, 10);               // blue at 50..60
    b.add(F::RestoreDc, {-1});
    Rect(b, 0, 0, 10, 10);      // blue at 0..10
    b.add(F::RestoreDc, {1});   // back to the first save
    Rect(b, 20, 20, 30, 30);    // red
    b.add(F::RestoreDc, {-5});  // deeper than saved: ignored
    Rect(b, 80, 80, 90, 90);    // still red
    const Bitmap32 bitmap = Render(b);
    EXPECT_EQ(Rgb(bitmap, 55, 55), kBlue);
    EXPECT_EQ(Rgb(bitmap, 5, 5), kBlue);
    EXPECT_EQ(Rgb(bitmap, 25, 25), kRed);
    EXPECT_EQ(Rgb(bitmap, 85, 85), kRed);
}

TEST(WmfClip, IntersectAndExcludeLimitWhatIsDrawnAndRestoreDcLiftsThem) {
    WmfBuilder b = Picture();
    NullPen(b).add(F::SelectObject, {0});
    SolidBrush(b, kBlack).add(F::SelectObject, {1});
    b.add(F::SaveDc, {});
    b.add(F::IntersectClipRect, {50, 50, 10, 10});  // b, r, t, l
    b.add(F::ExcludeClipRect, {30, 30, 20, 20});
    Rect(b, 0, 0, 100, 100);
    b.add(F::RestoreDc, {-1});
    Rect(b, 80, 80, 100, 100);
    const Bitmap32 bitmap = Render(b);
    EXPECT_EQ(Rgb(bitmap, 15, 15), kBlack);
    EXPECT_EQ(Rgb(bitmap, 25, 25), kWhite);  // excluded
    EXPECT_EQ(Rgb(bitmap, 5, 5), kWhite);    // outside the intersection
    EXPECT_EQ(Rgb(bitmap, 60, 60), kWhite);
    EXPECT_EQ(Rgb(bitmap, 90, 90), kBlack);  // clip lifted
}

// A 2 x 2 DIB (red, green over blue, white) drawn by each bitmap record onto 0..100.
struct DibCase {
    const char* name;
    F function;
    std::vector<int> words;  // parameters before the DIB
};

class WmfDibRecords : public ::testing::TestWithParam<DibCase> {};

TEST_P(WmfDibRecords, DrawTheBitmapTheRightWayUp) {
    const DibCase& c = GetParam();
    std::vector<std::uint8_t> params;
    for (const int w : c.words) {
        WmfBuilder::PutU16(params, static_cast<std::uint16_t>(w));
    }
    const auto dib = testing::MakeDib24(2, 2, {kRed, kGreen, kBlue, kWhite});
    params.insert(params.end(), dib.begin(), dib.end());
    WmfBuilder b = Picture();
    if (c.function == F::SetDibToDev || c.function == F::DibBitBlt) {
        b.add(F::SetWindowExt, {2, 2});  // these records do not stretch: map 2 units on 100 px
    }
    b.addBytes(c.function, params);
    const Bitmap32 bitmap = Render(b);
    EXPECT_EQ(Rgb(bitmap, 25, 25), kRed) << c.name;
    EXPECT_EQ(Rgb(bitmap, 75, 25), kGreen) << c.name;
    EXPECT_EQ(Rgb(bitmap, 25, 75), kBlue) << c.name;
    EXPECT_EQ(Rgb(bitmap, 75, 75), kWhite) << c.name;
}

constexpr int kSrcCopyLow = 0x0020;
constexpr int kSrcCopyHigh = 0x00CC;

INSTANTIATE_TEST_SUITE_P(
    Records, WmfDibRecords,
    ::testing::Values(
        // rop, usage, src h, w, y, x, dest h, w, y, x
        DibCase{"StretchDIBits",
                F::StretchDib,
                {kSrcCopyLow, kSrcCopyHigh, 0, 2, 2, 0, 0, 100, 100, 0, 0}},
        // rop, src h, w, y, x, dest h, w, y, x
        DibCase{"DIBStretchBlt",
                F::DibStretchBlt,
                {kSrcCopyLow, kSrcCopyHigh, 2, 2, 0, 0, 100, 100, 0, 0}},
        // rop, src y, x, h, w, dest y, x
        DibCase{"DIBBitBlt", F::DibBitBlt, {kSrcCopyLow, kSrcCopyHigh, 0, 0, 2, 2, 0, 0}},
        // usage, scans, start scan, src y, x, h, w, dest y, x
        DibCase{"SetDIBitsToDevice", F::SetDibToDev, {0, 2, 0, 0, 0, 2, 2, 0, 0}}));

TEST(WmfRasterOps, PatBltAndRop2DoWhatTheirOperationsSay) {
    WmfBuilder b = Picture();
    SolidBrush(b, kRed).add(F::SelectObject, {0});
    b.add(F::PatBlt, {0x0042, 0x0000, 50, 50, 0, 0});    // BLACKNESS, h, w, y, x
    b.add(F::PatBlt, {0x0021, 0x00F0, 50, 50, 0, 50});   // PATCOPY
    b.add(F::PatBlt, {0x0009, 0x0055, 20, 20, 40, 40});  // DSTINVERT over black and red
    NullPen(b).add(F::SelectObject, {1});
    b.add(F::SetRop2, {6});  // R2_NOT: the brush colour does not matter
    Rect(b, 0, 80, 20, 100);
    b.add(F::SetRop2, {11});  // R2_NOP: nothing happens
    Rect(b, 80, 80, 100, 100);
    const Bitmap32 bitmap = Render(b);
    EXPECT_EQ(Rgb(bitmap, 10, 10), kBlack);
    EXPECT_EQ(Rgb(bitmap, 60, 10), kRed);
    EXPECT_EQ(Rgb(bitmap, 45, 45), kWhite);    // black inverted
    EXPECT_EQ(Rgb(bitmap, 55, 45), 0x00FFFF);  // red inverted
    EXPECT_EQ(Rgb(bitmap, 10, 90), kBlack);    // white inverted
    EXPECT_EQ(Rgb(bitmap, 90, 90), kWhite);
}

TEST(WmfRender, HatchedBrushLeavesGapsInTheBackgroundColour) {
    WmfBuilder b = Picture();
    b.add(F::CreateBrushIndirect, {2, 0x00FF, 0, 0});  // red horizontal hatch
    b.add(F::SelectObject, {0});
    b.add(F::SetBkColor, {0xFF00, 0});  // green gaps while opaque (the default)
    Rect(b, 0, 0, 100, 100);
    const Bitmap32 bitmap = Render(b);
    int red = 0;
    int green = 0;
    for (int y = 10; y < 90; ++y) {
        red += Rgb(bitmap, 50, y) == kRed ? 1 : 0;
        green += Rgb(bitmap, 50, y) == kGreen ? 1 : 0;
    }
    EXPECT_GT(red, 5);
    EXPECT_GT(green, 40);
}

TEST(WmfRender, RecordRunningPastTheEndGivesNoPicture) {
    auto bytes = Picture().add(F::SetBkMode, {1}).addRawPrefix(1000, F::Polygon).bytes();
    EXPECT_FALSE(RenderWmf(bytes.data(), bytes.size()));
    // A short polygon record whose count promises more points than it holds draws nothing.
    const Bitmap32 bitmap = Render(Picture().add(F::Polygon, {500, 0, 0, 100, 0, 100, 100}));
    EXPECT_EQ(Rgb(bitmap, 90, 10), kWhite);
}

TEST(WmfRender, PlaceableDrawingFarOutsideItsBoxIsFramedOnTheDrawing) {
    // The box says 0..100, the shapes lie at 50..150: the picture shows the shapes whole.
    WmfBuilder b = Picture();
    NullPen(b).add(F::SelectObject, {0});
    SolidBrush(b, kBlack).add(F::SelectObject, {1});
    Rect(b, 50, 50, 100, 100);
    SolidBrush(b, kRed).add(F::SelectObject, {2});
    Rect(b, 100, 100, 150, 150);
    const Bitmap32 bitmap = Render(b);
    EXPECT_EQ(Rgb(bitmap, 10, 10), kBlack);
    EXPECT_EQ(Rgb(bitmap, 90, 90), kRed);
    EXPECT_EQ(Rgb(bitmap, 90, 10), kWhite);
}

TEST(WmfRender, RendersAtARequestedSize) {
    WmfBuilder b = Picture();
    NullPen(b).add(F::SelectObject, {0});
    SolidBrush(b, kBlack).add(F::SelectObject, {1});
    Rect(b, 50, 0, 100, 100);
    const auto bytes = b.bytes();
    const auto bitmap = RenderWmfAtSize(bytes.data(), bytes.size(), QSize(40, 20));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(QSize(bitmap->width(), bitmap->height()), QSize(40, 20));
    EXPECT_EQ(Rgb(*bitmap, 10, 10), kWhite);
    EXPECT_EQ(Rgb(*bitmap, 30, 10), kBlack);
    EXPECT_FALSE(RenderWmfAtSize(bytes.data(), bytes.size(), QSize(0, 20)));
}

}  // namespace
}  // namespace vorkel::imaging::wmf
