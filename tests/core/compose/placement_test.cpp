/*
 * Checks the placement arithmetic on a 1024x768 target: halving with truncation, reduction of turn
 * angles, fitting a picture's size, and the plan PlanPlacement makes. Arrangement codes 1 to 3
 * place the fitted size and codes 4 to 6 the picture's own size, both centred with Half of the
 * leftover space, which can be negative. With the automatic flag set, the mode comes from
 * AutoArrangement; for the pane, every arrangement gives one fitted Stretch copy. A zero side
 * anywhere yields no placement.
 */
#include "core/compose/placement.h"

#include <gtest/gtest.h>

namespace vorkel::compose {
namespace {

// The target size shared by most cases below.
const QSize kTarget(1024, 768);

// Half truncates toward zero as integer division does, so -33 gives -16 rather than -17.
TEST(Placement, HalfRoundsTowardZero) {
    EXPECT_EQ(Half(449), 224);
    EXPECT_EQ(Half(-33), -16);
    EXPECT_EQ(Half(-32), -16);
    EXPECT_EQ(Half(0), 0);
}

// Angles are taken modulo 360 into 0 to 359, and any result other than 0, 90, 180 or 270 counts as
// no turn: 45, -45 and 359 give 0, while -450 gives 270.
TEST(Placement, TurnAngleIsReducedInto0To359AndOnlyQuarterTurnsTurn) {
    const struct {
        int angle;
        int reduced;
    } cases[] = {{0, 0},   {90, 90},    {-90, 270}, {450, 90}, {810, 90}, {-360, 0},
                 {360, 0}, {-450, 270}, {180, 180}, {45, 0},   {-45, 0},  {359, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Degrees(TurnOfDegrees(c.angle)), c.reduced) << c.angle;
    }
}

// The picture is scaled by the smaller of the two side ratios and truncated. For 300x200 the width
// ratio 1024/300 is smaller than 768/200, so the height is 200 * 1024 / 300 = 682.67, giving 682.
TEST(Placement, FittedSizesTruncate) {
    EXPECT_EQ(FittedSize(QSize(800, 600), kTarget), QSize(1024, 768));
    // 600 * (768 / 800.0) is 575.99999999999997 in extended precision.
    EXPECT_EQ(FittedSize(QSize(600, 800), kTarget), QSize(575, 768));
    EXPECT_EQ(FittedSize(QSize(300, 200), kTarget), QSize(1024, 682));
}

TEST(Placement, FittedSidesAreAtLeastOnePixel) {
    EXPECT_EQ(FittedSize(QSize(1, 3000), kTarget), QSize(1, 768));
    EXPECT_EQ(FittedSize(QSize(3000, 1), kTarget), QSize(1024, 1));
    EXPECT_EQ(FittedSize(QSize(1, 2000), QSize(1, 1)), QSize(1, 1));
    // A thin picture has a placement in every arrangement and in the pane.
    for (int code = 1; code <= 6; ++code) {
        const auto p = PlanPlacement(QSize(1, 3000), kTarget, Purpose::Wallpaper,
                                     static_cast<Arrangement>(code), false);
        ASSERT_TRUE(p.has_value()) << code;
        EXPECT_FALSE(p->copySize.isEmpty()) << code;
    }
    const auto pane =
        PlanPlacement(QSize(3000, 1), kTarget, Purpose::Pane, Arrangement::Stretch, false);
    ASSERT_TRUE(pane.has_value());
    EXPECT_EQ(pane->copySize, QSize(1024, 1));
    // The leftover height 768 - 1 = 767 is halved to 383, so the one-pixel strip sits in the
    // middle.
    EXPECT_EQ(pane->offset, QPoint(0, 383));
}

struct WorkedExample {
    QSize picture;
    QSize fitted;
    QPoint fittedOffset;
    QPoint naturalOffset;
    Arrangement autoMode;
};

// For 300x200, the fitted offset (0, 43) is Half(768 - 682), and the natural offset (362, 284) is
// Half(1024 - 300) and Half(768 - 200).
TEST(Placement, WorkedExamplesOn1024x768) {
    const WorkedExample examples[] = {
        {{800, 600}, {1024, 768}, {0, 0}, {112, 84}, Arrangement::StretchTileFromCenter},
        {{600, 800}, {575, 768}, {224, 0}, {212, -16}, Arrangement::StretchTileFromCenter},
        {{300, 200}, {1024, 682}, {0, 43}, {362, 284}, Arrangement::TileFromCenter},
    };
    for (const WorkedExample& e : examples) {
        for (int code = 1; code <= 6; ++code) {
            const auto p = PlanPlacement(e.picture, kTarget, Purpose::Wallpaper,
                                         static_cast<Arrangement>(code), false);
            ASSERT_TRUE(p.has_value());
            EXPECT_EQ(static_cast<int>(p->mode), code);
            EXPECT_EQ(p->copySize, code < 4 ? e.fitted : e.picture) << code;
            EXPECT_EQ(p->offset, code < 4 ? e.fittedOffset : e.naturalOffset) << code;
        }
        const auto automatic =
            PlanPlacement(e.picture, kTarget, Purpose::Wallpaper, Arrangement::NoStretch, true);
        ASSERT_TRUE(automatic.has_value());
        EXPECT_EQ(automatic->mode, e.autoMode);
    }
}

// Only when both sides exceed half the target (512 and 384) is the picture stretched and tiled;
// exactly half on either side still tiles at its own size.
TEST(Placement, AutoNeedsMoreThanHalfTheTargetInBothDirections) {
    const struct {
        QSize picture;
        Arrangement mode;
    } cases[] = {
        {{513, 384}, Arrangement::TileFromCenter},  // height exactly half
        {{512, 385}, Arrangement::TileFromCenter},  // width exactly half
        {{513, 385}, Arrangement::StretchTileFromCenter},
        {{2000, 100}, Arrangement::TileFromCenter},
        {{100, 2000}, Arrangement::TileFromCenter},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AutoArrangement(c.picture, kTarget), c.mode) << c.picture.width();
    }
}

// The pane ignores both the arrangement and the automatic flag.
TEST(Placement, PaneIsOneFittedCopyWhateverTheArrangement) {
    const auto p =
        PlanPlacement(QSize(300, 200), kTarget, Purpose::Pane, Arrangement::TileFromBorder, true);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->mode, Arrangement::Stretch);
    EXPECT_EQ(p->copySize, QSize(1024, 682));
    EXPECT_EQ(p->offset, QPoint(0, 43));
}

// A zero side in either the picture or the target gives nullopt, whatever the arrangement.
TEST(Placement, ZeroSizesAnywhereHaveNoPlacement) {
    EXPECT_FALSE(
        PlanPlacement(QSize(0, 10), kTarget, Purpose::Wallpaper, Arrangement::Stretch, false));
    EXPECT_FALSE(PlanPlacement(QSize(10, 10), QSize(1024, 0), Purpose::Wallpaper,
                               Arrangement::Stretch, false));
    EXPECT_FALSE(PlanPlacement(QSize(10, 10), QSize(0, 768), Purpose::Wallpaper,
                               Arrangement::TileFromCenter, false));
}

// Arrangement::Auto with the automatic flag off falls back to Stretch.
TEST(Placement, AutoCodeWithoutAutoArrangementIsTakenAsStretch) {
    const auto p =
        PlanPlacement(QSize(300, 200), kTarget, Purpose::Wallpaper, Arrangement::Auto, false);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->mode, Arrangement::Stretch);
}

}  // namespace
}  // namespace vorkel::compose
