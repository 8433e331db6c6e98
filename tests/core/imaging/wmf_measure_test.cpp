// Measuring metafiles: the size rules and what counts as loading.
#include <gtest/gtest.h>

#include "core/imaging/wmf/wmf_player.h"
#include "wmf_builder.h"

namespace vorkel::imaging::wmf {
namespace {

using testing::WmfBuilder;

// Turns the measure result into `std::optional` so the tests can compare it directly with a
// `QSize`.
std::optional<QSize> Measure(const std::vector<std::uint8_t>& bytes) {
    return MeasureWmf(bytes.data(), bytes.size()).asOptional();
}

struct PlaceableCase {
    int left, top, right, bottom, unitsPerInch;
    QSize expected;
};

class WmfPlaceableSize : public ::testing::TestWithParam<PlaceableCase> {};

TEST_P(WmfPlaceableSize, IsTheBoxAtItsUnitsPerInchConvertedTo96Dpi) {
    const PlaceableCase& c = GetParam();
    const auto bytes =
        WmfBuilder().placeable(c.left, c.top, c.right, c.bottom, c.unitsPerInch).bytes();
    EXPECT_EQ(Measure(bytes), c.expected);
}

// The size is the box extent × 96 / unitsPerInch, rounded. Examples: 9000 × 96 / 1440 = 600; 4493
// × 96 / 1440 = 299.53, giving 300. The negative box spans 1885 × 2022 units, which gives 181 ×
// 194 at 1000 units per inch. At 1 unit per inch, 32767 × 96 = 3145632, so the measured size is
// not capped.
INSTANTIATE_TEST_SUITE_P(
    Cases, WmfPlaceableSize,
    ::testing::Values(PlaceableCase{0, 0, 1440, 720, 1440, QSize(96, 48)},     // twips
                      PlaceableCase{0, 0, 9000, 4493, 1440, QSize(600, 300)},  // 299.5 rounds up
                      PlaceableCase{-1821, -2387, 64, -365, 1000, QSize(181, 194)},  // negative box
                      PlaceableCase{100, 100, 0, 0, 96, QSize(100, 100)},  // reversed corners
                      PlaceableCase{0, 0, 3, 3, 1440, QSize(1, 1)},        // never below 1
                      PlaceableCase{0, 0, 32767, 32767, 1, QSize(3145632, 3145632)}));

TEST(WmfMeasure, NonPlaceableTakesTheFirstWindowExtent) {
    const auto bytes = WmfBuilder()
                           .add(WmfBuilder::Fn::SetWindowOrg, {0, 0})
                           .add(WmfBuilder::Fn::SetWindowExt, {-300, 400})  // y, x
                           .add(WmfBuilder::Fn::SetWindowExt, {10, 10})
                           .bytes();
    // The extent record stores y before x, so {-300, 400} gives a width of 400 and a height of 300
    // (the absolute value). The later extent is ignored.
    EXPECT_EQ(Measure(bytes), QSize(400, 300));
}

TEST(WmfMeasure, NonPlaceableWithoutExtentTakesWhatItDraws) {
    // A rectangle from (10, 20) to (110, 70): the picture is that rectangle.
    const auto bytes =
        WmfBuilder().add(WmfBuilder::Fn::Rectangle, {70, 110, 20, 10}).bytes();  // b, r, t, l
    const auto size = Measure(bytes);
    ASSERT_TRUE(size);
    // The rectangle spans 100 × 50 units. Counting both edge pixels gives 101 × 51, and the
    // tolerance of 1 allows either count.
    EXPECT_NEAR(size->width(), 101, 1);
    EXPECT_NEAR(size->height(), 51, 1);
}

TEST(WmfMeasure, NonPlaceableThatDrawsNothingAndSetsNoExtentDoesNotLoad) {
    EXPECT_FALSE(Measure(WmfBuilder().add(WmfBuilder::Fn::SetBkMode, {1}).bytes()));
}

TEST(WmfMeasure, BrokenHeadersDoNotLoad) {
    // A zero unitsPerInch would divide by zero, and the empty box has zero width.
    auto zeroInch = WmfBuilder().placeable(0, 0, 100, 100, 0).bytes();
    auto emptyBox = WmfBuilder().placeable(5, 5, 5, 100, 96).bytes();
    auto badType = WmfBuilder().placeable(0, 0, 100, 100, 96).bytes();
    // Offset 22 is the first byte after the placeable header, the low byte of the metafile type.
    // Offset 24 is the low byte of the header size. Offset 27 is the high byte of the version,
    // which turns 0x0300 into 0x0200.
    badType[22] = 7;
    auto badHeaderSize = WmfBuilder().placeable(0, 0, 100, 100, 96).bytes();
    badHeaderSize[24] = 8;
    auto badVersion = WmfBuilder().placeable(0, 0, 100, 100, 96).bytes();
    badVersion[27] = 0x02;
    // Only the placeable key and two more bytes, far short of a header.
    std::vector<std::uint8_t> tiny = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0};
    for (const std::vector<std::uint8_t>* bytes :
         {&zeroInch, &emptyBox, &badType, &badHeaderSize, &badVersion, &tiny}) {
        EXPECT_FALSE(Measure(*bytes));
    }
    EXPECT_FALSE(MeasureWmf(nullptr, 0));
}

TEST(WmfMeasure, AWrongChecksumAndAWrongFileSizeInTheHeaderAreTolerated) {
    auto bytes = WmfBuilder().placeable(0, 0, 96, 48, 96).bytes();
    // Offset 20 is the low byte of the placeable checksum, and offset 28 is the low byte of the
    // metafile size in words. Neither is checked against the data.
    bytes[20] ^= 0xFF;                    // checksum
    bytes[28] = 0x7F;                     // metafile size in words
    bytes.insert(bytes.end(), 40, 0xAB);  // trailing bytes after the end record
    EXPECT_EQ(Measure(bytes), QSize(96, 48));
}

TEST(WmfMeasure, RecordsMustReachTheEndRecordInsideTheFile) {
    const WmfBuilder base = WmfBuilder().placeable(0, 0, 96, 96, 96);
    // A record size pointing past the end of the file.
    auto pastEnd = WmfBuilder(base).addRawPrefix(4849692, WmfBuilder::Fn::CreateFontIndirect);
    EXPECT_FALSE(Measure(pastEnd.bytes()));
    // A record shorter than its own prefix.
    EXPECT_FALSE(Measure(WmfBuilder(base).addRawPrefix(2, WmfBuilder::Fn::SetBkMode).bytes()));
    // No end record.
    EXPECT_FALSE(Measure(WmfBuilder(base).add(WmfBuilder::Fn::SetBkMode, {1}).bytes(false)));
    // The same records with the end record do load, which shows the refusal above comes only from
    // the missing end record.
    EXPECT_TRUE(Measure(WmfBuilder(base).add(WmfBuilder::Fn::SetBkMode, {1}).bytes()));
}

}  // namespace
}  // namespace vorkel::imaging::wmf
