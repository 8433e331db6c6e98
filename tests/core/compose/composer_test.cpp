/*
 * Tests the composer: ComposeLoaded on in-memory pictures, ComposeWallpaper on files,
 * NeededDecodeSize and ProbePicture. The worked examples list, for each arrangement, where every
 * copy of a picture lands on 1024 x 768. Expected draws those copies with nothing but
 * nearest-resampled, clipped copies, so placement is compared pixel for pixel. Other tests cover
 * turns, fill bands, scaled decodes, very thin pictures, the failure picture for bad files, and
 * JPEGs composed while decoding against the same decode loaded whole. They also check that every
 * target pixel is written and that a scaled JPEG decode loses little quality.
 */
#include "core/compose/composer.h"

#include <cmath>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/compose/draw_arrangement.h"
#include "core/compose/failure_picture.h"
#include "core/compose/placement.h"
#include "core/compose/resample.h"
#include "core/compose/wallpaper_bitmap.h"
#include "core/imaging/picture.h"
#include "jpeg_file.h"
#include "test_pictures.h"

namespace vorkel::compose {
namespace {

using imaging::Bitmap32;
using imaging::LoadedPicture;
using testing::kBottomLeft;
using testing::kBottomRight;
using testing::kTopLeft;
using testing::kTopRight;
using testing::QuadrantPicture;

// The fill is opaque (alpha 0xFF), so fill bands compare equal to the composed output.
constexpr std::uint32_t kFill = 0xFF204060u;
// Mode 0 stands for automatic arrangement. OptionsFor turns it into Stretch with autoArrangement
// set.
constexpr int kAuto = 0;

enum Mirror { Plain, LeftRight, TopBottom };

// The top-left corner of one copy on the target. It may be negative or past the edge, in which
// case the copy is clipped.
struct Copy {
    int x;
    int y;
    Mirror mirror = Plain;
};

// copySize is the size each copy is resampled to before it is placed.
struct Example {
    QSize picture;
    int mode;  // kAuto or 1..6
    QSize copySize;
    std::vector<Copy> copies;
};

// Builds copies row by row, every x for each y, all unmirrored.
std::vector<Copy> Grid(std::vector<int> xs, std::vector<int> ys) {
    std::vector<Copy> copies;
    for (int y : ys) {
        for (int x : xs) {
            copies.push_back({x, y});
        }
    }
    return copies;
}

// The copies of each worked example on 1024 x 768, turn 0.
std::vector<Example> WorkedExamples() {
    // For example, tall (600 x 800) in mode 1 gives a 575-wide copy at x = (1024 - 575) / 2 = 224.
    // Mode 2 adds mirrored copies at 224 - 575 = -351 and 224 + 575 = 799. Small in mode 4 sits at
    // (362, 284), which is (1024 - 300) / 2 and (768 - 200) / 2. In the table, automatic mode
    // matches mode 1 for wide, mode 2 for tall and mode 5 for small.
    const QSize wide(800, 600), tall(600, 800), small(300, 200);
    return {
        {wide, 1, {1024, 768}, {{0, 0}}},
        {wide, 2, {1024, 768}, {{0, 0}, {0, -768, TopBottom}, {0, 768, TopBottom}}},
        {wide, 3, {1024, 768}, {{0, 0}}},
        {wide, 4, wide, {{112, 84}}},
        {wide, 5, wide, Grid({-688, 112, 912}, {-516, 84, 684})},
        {wide, 6, wide, Grid({0, 800}, {0, 600})},
        {wide, kAuto, {1024, 768}, {{0, 0}}},
        {tall, 1, {575, 768}, {{224, 0}}},
        {tall, 2, {575, 768}, {{224, 0}, {-351, 0, LeftRight}, {799, 0, LeftRight}}},
        {tall, 3, {575, 768}, {{0, 0}, {575, 0, LeftRight}}},
        {tall, 4, tall, {{212, -16}}},
        {tall, 5, tall, Grid({-388, 212, 812}, {-16})},
        {tall, 6, tall, Grid({0, 600}, {0})},
        {tall, kAuto, {575, 768}, {{224, 0}, {-351, 0, LeftRight}, {799, 0, LeftRight}}},
        {small, 1, {1024, 682}, {{0, 43}}},
        {small, 2, {1024, 682}, {{0, 43}, {0, -639, TopBottom}, {0, 725, TopBottom}}},
        {small, 3, {1024, 682}, {{0, 0}, {0, 682, TopBottom}}},
        {small, 4, small, {{362, 284}}},
        {small, 5, small, Grid({-238, 62, 362, 662, 962}, {-116, 84, 284, 484, 684})},
        {small, 6, small, Grid({0, 300, 600, 900}, {0, 200, 400, 600})},
        {small, kAuto, small, Grid({-238, 62, 362, 662, 962}, {-116, 84, 284, 484, 684})},
    };
}

// The expected picture drawn copy by copy with nothing but plain clipped copies.
Bitmap32 Expected(const Example& e, const Bitmap32& picture) {
    // The target starts as fill, so any area no copy reaches must come out as fill.
    Bitmap32 expected(1024, 768, kFill);
    // Resampling once with Nearest matches OptionsFor's filter, so the expected and composed
    // pixels agree exactly.
    const Bitmap32 plain = Resample(picture, e.copySize, Filter::Nearest);
    for (const Copy& c : e.copies) {
        Bitmap32 copy = plain;
        if (c.mirror == LeftRight) {
            copy.flipHorizontal();
        } else if (c.mirror == TopBottom) {
            copy.flipVertical();
        }
        // Later copies are drawn over earlier ones where they overlap.
        expected.copyFrom(copy, QRect(QPoint(0, 0), e.copySize), QPoint(c.x, c.y));
    }
    return expected;
}

// Nearest is chosen so that quadrant colours arrive unblended and single-pixel checks are exact.
PictureOptions OptionsFor(int mode, int turn = 0) {
    PictureOptions options;
    options.turn = TurnOfDegrees(turn);
    options.arrangement = mode == kAuto ? Arrangement::Stretch : static_cast<Arrangement>(mode);
    options.autoArrangement = mode == kAuto;
    options.filter = Filter::Nearest;
    return options;
}

// The decode size given equals the bitmap size, so these pictures count as whole decodes rather
// than scaled ones.
Bitmap32 Compose(const Bitmap32& picture, const PictureOptions& options,
                 Purpose purpose = Purpose::Wallpaper, QSize target = QSize(1024, 768),
                 std::uint32_t fill = kFill) {
    Bitmap32 out(target.width(), target.height());
    EXPECT_TRUE(ComposeLoaded(LoadedPicture{picture, QSize(picture.width(), picture.height())}, out,
                              purpose, fill, options));
    return out;
}

TEST(Composer, WorkedExamplesPlaceEveryCopy) {
    for (const Example& e : WorkedExamples()) {
        const Bitmap32 picture = QuadrantPicture(e.picture.width(), e.picture.height());
        PictureOptions options = OptionsFor(e.mode);
        EXPECT_EQ(Compose(picture, options), Expected(e, picture))
            << e.picture.width() << "x" << e.picture.height() << " mode " << e.mode;
    }
}

TEST(Composer, Mode2MirrorsTheSideCopiesOnce) {
    PictureOptions options = OptionsFor(2);
    const Bitmap32 out = Compose(QuadrantPicture(600, 800), options);
    // Plain copy 224..798, mirrored copies end at 223 and start at 799: the seams match.
    EXPECT_EQ(out.pixel(224, 5), kTopLeft);
    // x = 223 is the last column of the left mirrored copy (-351 + 575 - 1). Mirrored, it holds
    // the plain copy's column 0, so the seam shows the same colour on both sides.
    EXPECT_EQ(out.pixel(223, 5), kTopLeft);
    EXPECT_EQ(out.pixel(798, 5), kTopRight);
    EXPECT_EQ(out.pixel(799, 5), kTopRight);
    // x = 1023 is column 224 of the right mirrored copy. Mirrored, that comes from column 350 of
    // 575, which lies in the right half.
    EXPECT_EQ(out.pixel(1023, 760), kBottomRight);  // column 224 of a mirrored copy
}

TEST(Composer, Mode3AlternatesFromTheTopEdge) {
    PictureOptions options = OptionsFor(3);
    // 300 x 200 fills the width as 1024 x 682. The copy at y = 682 is mirrored top-bottom, so its
    // first row repeats the plain copy's bottom row.
    const Bitmap32 out = Compose(QuadrantPicture(300, 200), options);
    EXPECT_EQ(out.pixel(0, 0), kTopLeft);
    EXPECT_EQ(out.pixel(0, 681), kBottomLeft);
    EXPECT_EQ(out.pixel(0, 682), kBottomLeft);  // mirrored top-bottom
    EXPECT_EQ(out.pixel(1023, 767), kBottomRight);
}

TEST(Composer, PictureWithTheTargetsAspectIsTheSameInModes1To3) {
    // 512 x 384 has the target's 4:3 aspect, so one copy fills the target and none of the modes 1
    // to 3 adds anything. Lanczos checks this beyond exact nearest copies.
    const Bitmap32 picture = testing::NoisePicture(512, 384);
    std::vector<Bitmap32> results;
    for (int mode : {1, 2, 3}) {
        PictureOptions options = OptionsFor(mode);
        options.filter = Filter::Lanczos;
        results.push_back(Compose(picture, options));
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[2], results[0]);
}

TEST(Composer, TurnsClockwiseByTheReducedAngle) {
    const struct {
        int angle;
        int stored;
        std::uint32_t topLeft;
    } cases[] = {{0, 0, kTopLeft},         {90, 90, kBottomLeft},  {-90, 270, kTopRight},
                 {450, 90, kBottomLeft},   {810, 90, kBottomLeft}, {180, 180, kBottomRight},
                 {-180, 180, kBottomRight}};
    // The square 768 x 768 target and picture keep placement the same for every turn. After a
    // clockwise quarter turn the bottom-left quadrant reaches the top-left corner.
    for (const auto& c : cases) {
        const PictureOptions options = OptionsFor(1, c.angle);
        const Bitmap32 out =
            Compose(QuadrantPicture(768, 768), options, Purpose::Wallpaper, QSize(768, 768));
        // Angles are stored reduced to 0..359: 450 and 810 give 90, and -90 gives 270.
        EXPECT_EQ(Degrees(options.turn), c.stored) << c.angle;
        EXPECT_EQ(out.pixel(2, 2), c.topLeft) << c.angle;
    }
}

// 600 x 800 turned a quarter becomes 800 x 600, which is 4:3, so it fills 1024 x 768 and must
// equal the same picture rotated beforehand.
TEST(Composer, TurnedPictureIsPlacedAsItsTurnedSize) {
    const Bitmap32 tall = QuadrantPicture(600, 800);
    PictureOptions turned = OptionsFor(kAuto, 90);
    const Bitmap32 out = Compose(tall, turned);
    // 800 x 600 after the turn: fitted to the whole target, no fill left.
    EXPECT_EQ(out.pixel(0, 0), kBottomLeft);
    EXPECT_EQ(out.pixel(1023, 767), kTopRight);
    Bitmap32 wide = tall;
    wide.rotate90Clockwise();
    PictureOptions plain = OptionsFor(kAuto);
    EXPECT_EQ(out, Compose(wide, plain));
}

TEST(Composer, PaneFitsAndCentresWhateverTheTurnAndArrangement) {
    // Mode 6 with a -90 turn as a pane must equal mode 1 without a turn, so the pane uses neither
    // the turn nor the arrangement.
    const Bitmap32 picture = QuadrantPicture(300, 200);
    PictureOptions options = OptionsFor(6, -90);
    const Bitmap32 pane = Compose(picture, options, Purpose::Pane);
    PictureOptions stretch = OptionsFor(1);
    EXPECT_EQ(pane, Compose(picture, stretch));
}

TEST(Composer, FillColourIsDrawnOpaqueInTheBands) {
    PictureOptions options = OptionsFor(1);
    options.filter = Filter::Lanczos;
    // The fill is given with alpha 0x00 but must be drawn with alpha 0xFF. Columns 0..223 and
    // 799..1023 lie outside the 575-wide copy.
    const Bitmap32 out = Compose(testing::NoisePicture(600, 800), options, Purpose::Wallpaper,
                                 QSize(1024, 768), 0x00123456u);
    for (int y = 0; y < 768; y += 7) {
        for (int x : {0, 100, 223, 799, 900, 1023}) {
            ASSERT_EQ(out.pixel(x, y), 0xFF123456u) << x << "," << y;
        }
    }
}

TEST(Composer, ScaledDecodeIsPlacedByTheOriginalSize) {
    // A JPEG decoded at 1/2 scale: sizes come from the original 600 x 800.
    const LoadedPicture half{QuadrantPicture(300, 400), QSize(600, 800)};
    Bitmap32 out(1024, 768);
    PictureOptions options = OptionsFor(4);
    ASSERT_TRUE(ComposeLoaded(half, out, Purpose::Wallpaper, kFill, options));
    EXPECT_EQ(out.pixel(211, 100), kFill);
    EXPECT_EQ(out.pixel(212, 0), kTopLeft);
    EXPECT_EQ(out.pixel(811, 767), kBottomRight);
    EXPECT_EQ(out.pixel(812, 100), kFill);
}

// Only the part of a copy that shows is made; the result equals drawing the whole copy.
TEST(Composer, NaturalSizeCopiesLargerThanTheTargetEqualTheWholeCopyDrawn) {
    // A 60 x 50 picture on a 40 x 30 target makes each natural-size copy larger than the target.
    const Bitmap32 noise = testing::NoisePicture(60, 50);
    const QSize targetSize(40, 30);
    // 30 x 25 is a half-scale decode of a 60 x 50 original, which must be brought back to the
    // original size before placement.
    for (const QSize decoded : {QSize(60, 50), QSize(30, 25)}) {
        for (int mode : {4, 5, 6}) {
            for (int turn : {0, 90, 180, 270}) {
                PictureOptions options = OptionsFor(mode, turn);
                options.filter = Filter::Spline;
                const Bitmap32 bitmap = Resample(noise, decoded, Filter::Nearest);
                Bitmap32 out(targetSize.width(), targetSize.height());
                ASSERT_TRUE(ComposeLoaded({bitmap, QSize(60, 50)}, out, Purpose::Wallpaper, kFill,
                                          options));

                // Spline matches the options' filter, so the whole resampled copy and the
                // composer's partial one agree exactly.
                Bitmap32 whole = Resample(bitmap, QSize(60, 50), Filter::Spline);
                // One clockwise quarter turn for each 90 degrees of the turn.
                for (int t = 0; t < turn; t += 90) {
                    whole.rotate90Clockwise();
                }
                const auto placement =
                    PlanPlacement(QSize(whole.width(), whole.height()), targetSize,
                                  Purpose::Wallpaper, static_cast<Arrangement>(mode), false);
                ASSERT_TRUE(placement.has_value());
                Bitmap32 expected(targetSize.width(), targetSize.height(), kFill);
                DrawArrangement(expected, whole, *placement);
                EXPECT_EQ(out, expected)
                    << "decoded " << decoded.width() << " mode " << mode << " turn " << turn;
            }
        }
    }
}

TEST(Composer, DegenerateSizesEndAsNotLoaded) {
    const struct {
        const char* what;
        LoadedPicture picture;
        int mode;
    } cases[] = {
        {"empty picture", {Bitmap32(), QSize(0, 0)}, 5},
        {"empty decode of a sized picture", {Bitmap32(), QSize(10, 10)}, 1},
    };
    for (const auto& c : cases) {
        // After a failed composition the test expects these sample pixels to be opaque white.
        Bitmap32 out(1024, 768);
        PictureOptions options = OptionsFor(c.mode);
        EXPECT_FALSE(ComposeLoaded(c.picture, out, Purpose::Wallpaper, kFill, options)) << c.what;
        EXPECT_EQ(out.pixel(1023, 767), 0xFFFFFFFFu) << c.what;
        EXPECT_EQ(out.pixel(500, 700), 0xFFFFFFFFu) << c.what;
    }
}

TEST(Composer, VeryThinPicturesComposeInEveryArrangement) {
    const std::uint32_t green = 0xFF00FF00u;
    const Bitmap32 allGreen(1024, 768, green);
    // Column: 1 x 3000. Fitted to 768 rows, it narrows below one pixel, and the test expects a
    // single green column at x = 511.
    const LoadedPicture column{Bitmap32(1, 3000, green), QSize(1, 3000)};
    const LoadedPicture row{Bitmap32(3000, 1, green), QSize(3000, 1)};
    // Stretched, the column is one pixel wide: one line in the middle, or bands of copies.
    Bitmap32 out(1024, 768);
    PictureOptions stretch = OptionsFor(1);
    ASSERT_TRUE(ComposeLoaded(column, out, Purpose::Wallpaper, kFill, stretch));
    EXPECT_EQ(out.pixel(511, 0), green);
    EXPECT_EQ(out.pixel(511, 767), green);
    EXPECT_NE(out.pixel(510, 0), green);
    EXPECT_NE(out.pixel(512, 0), green);
    // In these modes the copies must cover the target completely, leaving no fill.
    for (int mode : {2, 3, 5, 6}) {
        PictureOptions options = OptionsFor(mode);
        ASSERT_TRUE(ComposeLoaded(column, out, Purpose::Wallpaper, kFill, options)) << mode;
        EXPECT_EQ(out, allGreen) << mode;
    }
    PictureOptions pane = OptionsFor(1);
    // A row of 3000 x 1 as a pane comes out as one line at y = 383.
    ASSERT_TRUE(ComposeLoaded(row, out, Purpose::Pane, kFill, pane));
    EXPECT_EQ(out.pixel(0, 383), green);
    EXPECT_EQ(out.pixel(1023, 383), green);
    EXPECT_NE(out.pixel(0, 382), green);
}

TEST(Composer, EmptyTargetEndsAsNotLoaded) {
    Bitmap32 empty;
    PictureOptions options = OptionsFor(1);
    EXPECT_FALSE(ComposeLoaded({QuadrantPicture(4, 4), QSize(4, 4)}, empty, Purpose::Wallpaper,
                               kFill, options));
    // The empty target must stay empty, not be resized.
    EXPECT_TRUE(empty.isEmpty());
}

TEST(Composer, NeededDecodeSizeIsTheCopyInThePicturesOrientation) {
    const QSize photo(6000, 4000);
    const QSize uhd(3840, 2160);
    PictureOptions options = OptionsFor(1);
    // 6000 x 4000 fitted into 3840 x 2160 scales by 2160 / 4000 = 0.54, giving 3240 x 2160.
    EXPECT_EQ(NeededDecodeSize(photo, uhd, Purpose::Wallpaper, options), QSize(3240, 2160));
    options.turn = Turn::Left90;
    // Turned, the picture is 4000 x 6000 and the scale is 2160 / 6000 = 0.36. The size is given
    // back in the picture's own orientation.
    EXPECT_EQ(NeededDecodeSize(photo, uhd, Purpose::Wallpaper, options), QSize(2160, 1439))
        << "4000 x 6000 turned: 4000 * 0.36 truncates to 1439";
    // A pane ignores the turn, so its size equals the unturned one.
    EXPECT_EQ(NeededDecodeSize(photo, uhd, Purpose::Pane, options), QSize(3240, 2160));
    options.arrangement = Arrangement::NoStretch;
    // NoStretch gives no decode size.
    EXPECT_EQ(NeededDecodeSize(photo, uhd, Purpose::Wallpaper, options), std::nullopt);
}

TEST(ComposeWallpaper, AbsentOrEmptyPathDrawsTheFailurePicture) {
    QTemporaryDir dir;
    // An empty path, a missing file and a folder must all fail.
    for (const QString& path :
         {QString(), dir.filePath(QStringLiteral("absent.jpg")), dir.path()}) {
        Bitmap32 target(320, 60);
        PictureOptions options = OptionsFor(1, -90);
        EXPECT_FALSE(ComposeWallpaper(path, target, Purpose::Wallpaper, kFill, options))
            << path.toStdString();
        Bitmap32 failure(320, 60);
        DrawFailurePicture(failure);
        // The target is compared against the failure picture drawn at the same size.
        EXPECT_EQ(target, failure);
        EXPECT_FALSE(ProbePicture(path));
    }
}

TEST(ComposeWallpaper, FileComposesLikeTheLoadedPicture) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    const Bitmap32 picture = QuadrantPicture(300, 200);
    // The same quadrant picture is saved as a bitmap file, so composing the file and composing it
    // in memory must agree.
    ASSERT_TRUE(WriteWallpaperBitmap(picture, path));
    for (int mode : {kAuto, 2, 3, 4}) {
        PictureOptions fromFile = OptionsFor(mode, -90);
        fromFile.filter = Filter::Spline;
        PictureOptions inMemory = fromFile;
        Bitmap32 target(1024, 768);
        EXPECT_TRUE(ComposeWallpaper(path, target, Purpose::Wallpaper, kFill, fromFile)) << mode;
        EXPECT_EQ(target, Compose(picture, inMemory)) << mode;
    }
    PictureOptions options;
    EXPECT_TRUE(ProbePicture(path));
}

// A JPEG is composed while it decodes; its pixels are exactly those of the same decode loaded
// whole and then composed, in every mode, turn and filter, for the pane too.
TEST(ComposeWallpaper, StreamedJpegEqualsTheLoadedDecodeComposed) {
    // Counting the loops below, each with one composition, gives 2 sizes × 7 modes × 4 turns × 5
    // filters × 2 purposes = 560 compositions.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.jpg"));
    // 257 x 193 on 100 x 80 needs 100 x 75: decoded at 4/8 (129 x 97), then resampled.
    ASSERT_TRUE(testing::WriteJpeg(testing::NoisePicture(257, 193), path));
    for (const QSize targetSize : {QSize(100, 80), QSize(300, 150)}) {
        for (int mode : {kAuto, 1, 2, 3, 4, 5, 6}) {
            for (int turn : {0, 90, 180, 270}) {
                for (int filter = 0; filter <= 4; ++filter) {
                    for (Purpose purpose : {Purpose::Wallpaper, Purpose::Pane}) {
                        SCOPED_TRACE(::testing::Message()
                                     << targetSize.width() << " mode " << mode << " turn " << turn
                                     << " filter " << filter << " pane "
                                     << (purpose == Purpose::Pane));
                        // turn - 360 gives angles from -360 to -90, so the reduction to 0..359 is
                        // part of the comparison.
                        PictureOptions streamed = OptionsFor(mode, turn - 360);
                        streamed.filter = static_cast<Filter>(filter);
                        PictureOptions loaded = streamed;
                        // Uninitialized memory stops a pixel left unwritten from matching by
                        // chance.
                        Bitmap32 target =
                            Bitmap32::Uninitialized(targetSize.width(), targetSize.height());
                        ASSERT_TRUE(ComposeWallpaper(path, target, purpose, kFill, streamed));
                        // The reference loads the decode at the size NeededDecodeSize asks for,
                        // the same scaled decode the stream uses.
                        const auto picture = imaging::LoadPicture(
                            path, NeededDecodeSize(QSize(257, 193), targetSize, purpose, loaded));
                        ASSERT_TRUE(picture.has_value());
                        Bitmap32 expected(targetSize.width(), targetSize.height());
                        ASSERT_TRUE(ComposeLoaded(*picture, expected, purpose, kFill, loaded));
                        ASSERT_EQ(target, expected);
                    }
                }
            }
        }
    }
}

// A JPEG is decoded at the smallest eighth that covers the copy (5/8 for a 4K composition of a
// 6000 x 4000 photo, where 1/1 was used before); one with reduced chroma keeps to 1/8, 2/8, 4/8 and
// 8/8; one of fine detail (1 bit per pixel or more) is decoded at 1.5 times the copy at least.
TEST(ComposeWallpaper, JpegIsDecodedAtTheSmallestEighthThatCoversTheCopy) {
    QTemporaryDir dir;
    PictureOptions options = OptionsFor(1);
    struct Case {
        bool detailed;
        bool fullChroma;
        QSize target;
        QSize needed;
        QSize decoded;
    };
    // The picture is 160 x 120, so eighths come in steps of 20 x 15: 5/8 = 100 x 75, 6/8 = 120 x
    // 90 and 8/8 = 160 x 120.
    const Case cases[] = {
        // 5/8 (100 x 75) is short of 106 x 80, 6/8 (120 x 90) covers it.
        {false, true, {110, 80}, {106, 80}, {120, 90}},
        {false, false, {110, 80}, {106, 80}, {160, 120}},  // 4/8 is short, 6/8 not allowed
        {false, true, {60, 45}, {60, 45}, {60, 45}},       // 3/8 exactly
        {true, true, {60, 45}, {60, 45}, {100, 75}},     // 90 x 67 wanted: 4/8 is short, 5/8 covers
        {true, false, {60, 45}, {60, 45}, {160, 120}},   // 5/8 not allowed, 4/8 short
        {true, true, {110, 80}, {106, 80}, {160, 120}},  // 159 x 120 wanted: only the whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "detailed " << c.detailed << " full chroma "
                                          << c.fullChroma << " target " << c.target.width());
        const std::optional<QSize> needed =
            NeededDecodeSize(QSize(160, 120), c.target, Purpose::Wallpaper, options);
        ASSERT_EQ(needed, c.needed);
        const QString path = dir.filePath(QStringLiteral("picture.jpg"));
        const imaging::Bitmap32 picture =
            c.detailed ? testing::NoisePicture(160, 120) : testing::QuadrantPicture(160, 120);
        ASSERT_TRUE(testing::WriteJpeg(picture, path, c.fullChroma));
        const auto loaded = imaging::LoadPicture(path, needed);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(QSize(loaded->bitmap.width(), loaded->bitmap.height()), c.decoded);
    }
}

// Every pixel of the target is written, whatever the file, mode, turn and size: the window
// composes into memory that is not cleared first. The target starts transparent black and every
// composition is opaque, so a pixel left alone shows.
TEST(ComposeWallpaper, EveryPixelOfTheTargetIsWritten) {
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("picture.jpg"));
    const QString bmp = dir.filePath(QStringLiteral("picture.bmp"));
    ASSERT_TRUE(testing::WriteJpeg(testing::NoisePicture(257, 193), jpeg));
    ASSERT_TRUE(WriteWallpaperBitmap(QuadrantPicture(61, 90), bmp));
    const QString absent = dir.filePath(QStringLiteral("absent.jpg"));
    for (const QString& path : {jpeg, bmp, absent}) {
        for (const QSize size : {QSize(300, 150), QSize(97, 203), QSize(40, 30)}) {
            for (int mode : {kAuto, 1, 2, 3, 4, 5, 6}) {
                for (int turn : {0, 90}) {
                    for (Purpose purpose : {Purpose::Wallpaper, Purpose::Pane}) {
                        SCOPED_TRACE(::testing::Message()
                                     << path.toStdString() << " " << size.width() << "x"
                                     << size.height() << " mode " << mode << " turn " << turn
                                     << " pane " << (purpose == Purpose::Pane));
                        PictureOptions options = OptionsFor(mode, turn);
                        options.filter = Filter::Lanczos;
                        // A bitmap made this way starts transparent black, so any pixel left
                        // unwritten keeps alpha 0.
                        Bitmap32 target(size.width(), size.height());
                        (void)ComposeWallpaper(path, target, purpose, kFill, options);
                        int unwritten = 0;
                        for (int y = 0; y < target.height(); ++y) {
                            for (int x = 0; x < target.width(); ++x) {
                                // Only the alpha byte, bits 24 to 31, is checked, because every
                                // composition, the failure picture included, writes opaque pixels.
                                unwritten += (target.row(y)[x] >> 24) != 0xFFu ? 1 : 0;
                            }
                        }
                        ASSERT_EQ(unwritten, 0);
                    }
                }
            }
        }
    }
}

TEST(ComposeWallpaper, FilesThatDoNotLoadDrawTheFailurePicture) {
    QTemporaryDir dir;
    // A bitmap encoded in memory supplies a valid start for the truncated case.
    const QByteArray bmp = EncodeWallpaperBitmap(QuadrantPicture(8, 8));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"garbage.jpg", QByteArrayLiteral("not a picture at all")},
        {"empty.bmp", QByteArray()},
        {"truncated.bmp", bmp.left(100)},
        {"garbage.png", QByteArrayLiteral("\x89PNG but nothing more")},
        {"unknown-content.txt", QByteArrayLiteral("not a picture at all")},
    };
    Bitmap32 failure(200, 50);
    DrawFailurePicture(failure);
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        Bitmap32 target(200, 50);
        PictureOptions options = OptionsFor(1);
        EXPECT_FALSE(ComposeWallpaper(path, target, Purpose::Wallpaper, kFill, options)) << c.name;
        EXPECT_EQ(target, failure) << c.name;
        EXPECT_FALSE(ProbePicture(path)) << c.name;
    }
}

// This compares the three low bytes of each pixel (alpha is skipped because c < 24), averages the
// squared differences over 3 × width × height, and returns 10 log10(255² / mse). For example, mse
// = 65.025 gives 10 log10(1000) = 30 dB. Identical bitmaps return 99 instead of dividing by zero.
double Psnr(const Bitmap32& a, const Bitmap32& b) {
    double squares = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            for (int c = 0; c < 24; c += 8) {
                const double d = static_cast<double>((a.pixel(x, y) >> c) & 0xFFu) -
                                 static_cast<double>((b.pixel(x, y) >> c) & 0xFFu);
                squares += d * d;
            }
        }
    }
    const double mse = squares / (3.0 * a.width() * a.height());
    return mse == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

TEST(ComposeWallpaper, LargeJpegIsDecodedScaledWithLittleLoss) {
    const QString photo = QStringLiteral(VORKEL_TESTDATA_DIR "/jpeg/photos/mate-bg_Storm.jpg");
    if (!QFile::exists(photo)) {
        GTEST_SKIP() << "the shared picture corpus is not here: " << photo.toStdString();
    }
    // 1920 x 1280 fitted into 480 x 270 needs 405 x 270: decoded at 1/4 scale.
    const QSize needed(405, 270);
    PictureOptions options = OptionsFor(1);
    options.filter = Filter::Lanczos;
    EXPECT_EQ(NeededDecodeSize(QSize(1920, 1280), QSize(480, 270), Purpose::Wallpaper, options),
              needed);
    Bitmap32 scaled(480, 270);
    ASSERT_TRUE(ComposeWallpaper(photo, scaled, Purpose::Wallpaper, kFill, options));
    const auto full = imaging::LoadPicture(photo);
    ASSERT_TRUE(full.has_value());
    Bitmap32 reference(480, 270);
    ASSERT_TRUE(ComposeLoaded(*full, reference, Purpose::Wallpaper, kFill, options));
    // The copy is centred at x = (480 - 405) / 2 = 37, so columns 36 and 442 are fill.
    EXPECT_EQ(scaled.pixel(36, 100), kFill);
    EXPECT_EQ(scaled.pixel(37 + 405, 100), kFill);
    // Above 30 dB, the scaled decode composed stays close to the full decode composed.
    EXPECT_GT(Psnr(scaled, reference), 30.0);
}

TEST(ComposeWallpaper, CorpusFilesToRejectProbeFalseAndDrawTheFailurePicture) {
    const QString folder = QStringLiteral(VORKEL_TESTDATA_DIR "/jpeg");
    QFile manifest(folder + QStringLiteral("/MANIFEST.tsv"));
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text)) {
        GTEST_SKIP() << "the shared picture corpus is not here: " << folder.toStdString();
    }
    Bitmap32 failure(64, 32);
    DrawFailurePicture(failure);
    int rejected = 0;
    while (!manifest.atEnd()) {
        const QStringList columns = QString::fromUtf8(manifest.readLine()).split(u'\t');
        // Lines with fewer than three tab-separated columns, or not marked "reject" in the third,
        // are skipped.
        if (columns.size() < 3 || columns[2] != u"reject") {
            continue;
        }
        const QString path = folder + u'/' + columns[0];
        if (imaging::FormatOfFile(path) != imaging::FormatFromExtension(path)) {
            continue;  // another format's content under this extension: read by its content
        }
        Bitmap32 target(64, 32);
        PictureOptions options = OptionsFor(kAuto);
        EXPECT_FALSE(ProbePicture(path)) << columns[0].toStdString();
        EXPECT_FALSE(ComposeWallpaper(path, target, Purpose::Wallpaper, kFill, options))
            << columns[0].toStdString();
        EXPECT_EQ(target, failure) << columns[0].toStdString();
        ++rejected;
    }
    // More than 10 must be checked, so an empty or misread manifest cannot pass by skipping every
    // line.
    EXPECT_GT(rejected, 10);
}

}  // namespace
}  // namespace vorkel::compose
