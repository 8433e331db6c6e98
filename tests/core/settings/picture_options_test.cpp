#include "core/settings/picture_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorkel::settings {
namespace {

using compose::Arrangement;
using compose::PictureOptions;

TEST(PictureOptions, MenuAutoKeepsTheCodeAndTheButtonClearsIt) {
    PictureOptions options;
    ChooseArrangementItem(options, Arrangement::TileFromBorder);
    EXPECT_FALSE(options.autoArrangement);
    EXPECT_EQ(options.arrangement, Arrangement::TileFromBorder);

    ChooseArrangementItem(options, Arrangement::Auto);
    EXPECT_TRUE(options.autoArrangement);
    EXPECT_EQ(options.arrangement, Arrangement::TileFromBorder);

    ChooseArrangementButton(options, Arrangement::Auto);
    EXPECT_TRUE(options.autoArrangement);
    EXPECT_EQ(options.arrangement, Arrangement::Auto);

    ChooseArrangementButton(options, Arrangement::NoStretch);
    EXPECT_FALSE(options.autoArrangement);
    EXPECT_EQ(options.arrangement, Arrangement::NoStretch);
}

struct TurnCase {
    std::vector<TurnStep> steps;
    int degrees;
};

class Turns : public testing::TestWithParam<TurnCase> {};

TEST_P(Turns, AddUpAndStayReduced) {
    PictureOptions options;
    for (TurnStep step : GetParam().steps) {
        ApplyTurnStep(options, step);
    }
    EXPECT_EQ(compose::Degrees(options.turn), GetParam().degrees);
}

using enum TurnStep;
INSTANTIATE_TEST_SUITE_P(
    Settings, Turns,
    testing::Values(TurnCase{{kLeft90, kLeft90, kLeft90}, 90}, TurnCase{{kLeft90}, 270},
                    TurnCase{{kRight90, kRight90}, 180}, TurnCase{{k180, kRight90, kRight90}, 0},
                    TurnCase{{kRight90, k180, kNone}, 0}, TurnCase{{kNone, kLeft90, k180}, 90},
                    TurnCase{{kRight90, kRight90, kRight90, kRight90, kRight90}, 90}));

TEST(PictureOptions, TurnStepsAreFoundByTheirTagsOnly) {
    for (TurnStep step : {kNone, kLeft90, kRight90, k180}) {
        EXPECT_EQ(TurnStepOfTag(static_cast<int>(step)), step);
    }
    EXPECT_FALSE(TurnStepOfTag(0));
    EXPECT_FALSE(TurnStepOfTag(5));
}

}  // namespace
}  // namespace vorkel::settings
