#include "core/settings/picture_options.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vorkel::settings {
namespace {

TEST(PictureOptions, MenuAutoKeepsTheCodeAndTheButtonClearsIt) {
    PictureOptions options;
    ChooseArrangementItem(options, Arrangement::kTileFromBorder);
    EXPECT_FALSE(options.autoArrange);
    EXPECT_EQ(options.ArrangementCode(), 6);

    ChooseArrangementItem(options, Arrangement::kAuto);
    EXPECT_TRUE(options.autoArrange);
    EXPECT_EQ(options.ArrangementCode(), 6);

    ChooseArrangementButton(options, Arrangement::kAuto);
    EXPECT_TRUE(options.autoArrange);
    EXPECT_EQ(options.ArrangementCode(), 0);

    ChooseArrangementButton(options, Arrangement::kNoStretch);
    EXPECT_FALSE(options.autoArrange);
    EXPECT_EQ(options.ArrangementCode(), 4);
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
        EXPECT_GE(options.TurnDegrees(), 0);
        EXPECT_LT(options.TurnDegrees(), 360);
    }
    EXPECT_EQ(options.TurnDegrees(), GetParam().degrees);
}

using enum TurnStep;
INSTANTIATE_TEST_SUITE_P(
    Settings, Turns,
    testing::Values(TurnCase{{kLeft90, kLeft90, kLeft90}, 90}, TurnCase{{kLeft90}, 270},
                    TurnCase{{kRight90, kRight90}, 180}, TurnCase{{k180, kRight90, kRight90}, 0},
                    TurnCase{{kRight90, k180, kNone}, 0}, TurnCase{{kNone, kLeft90, k180}, 90},
                    TurnCase{{kRight90, kRight90, kRight90, kRight90, kRight90}, 90}));

TEST(PictureOptions, StartupTakesTheResolvedArrangementAndTheFilter) {
    StartupSettings read;
    read.arrangement = ResolveArrangement(6, true);
    read.interpolationItem = 3;
    PictureOptions options = StartupPictureOptions(read);
    EXPECT_TRUE(options.autoArrange);
    EXPECT_EQ(options.ArrangementCode(), 0);
    EXPECT_EQ(options.filter, Filter::kLanczos);
    EXPECT_EQ(options.turn, Turn::k0);

    read.arrangement = ResolveArrangement(5, false);
    read.interpolationItem = -1;  // no item chosen: the composer's Linear
    options = StartupPictureOptions(read);
    EXPECT_FALSE(options.autoArrange);
    EXPECT_EQ(options.code, Arrangement::kTileFromCenter);
    EXPECT_EQ(options.filter, Filter::kLinear);
}

TEST(PictureOptionTables, EveryRowIsFoundByWhatTheWindowAndTheToolHold) {
    std::set<std::string> names;
    for (const FilterRow& row : FilterTable()) {
        EXPECT_EQ(&RowOf(row.filter), &row);
        EXPECT_EQ(FilterNamed(QLatin1String(row.name)), row.filter);
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
    }
    std::set<int> tags;
    std::set<int> items;
    for (const ArrangementRow& row : ArrangementTable()) {
        EXPECT_EQ(&RowOf(row.code), &row);
        EXPECT_EQ(ArrangementNamed(QLatin1String(row.name)), row.code);
        EXPECT_EQ(ArrangementOfItemTag(row.itemTag), row.code);
        EXPECT_EQ(ArrangeMenuIndex(static_cast<int>(row.code)), row.itemIndex);
        EXPECT_NE(row.itemIndex, 4) << "pmArrange's separator";
        EXPECT_TRUE(tags.insert(row.itemTag).second);
        EXPECT_TRUE(items.insert(row.itemIndex).second);
    }
    for (const TurnRow& row : TurnTable()) {
        EXPECT_EQ(&RowOf(row.step), &row);
        EXPECT_EQ(TurnStepOfTag(static_cast<int>(row.step)), row.step);
        EXPECT_EQ(TurnItemIndex(row.step), row.itemIndex);
    }
}

TEST(PictureOptionTables, UnknownNamesAndTagsAreNothing) {
    EXPECT_FALSE(FilterNamed(QStringLiteral("bicubic")));
    EXPECT_FALSE(FilterNamed(QStringLiteral("Nearest")));  // names are lower case
    EXPECT_FALSE(ArrangementNamed(QStringLiteral("0")));
    EXPECT_FALSE(ArrangementNamed(QStringLiteral("7")));
    EXPECT_FALSE(ArrangementOfItemTag(0));
    EXPECT_EQ(ArrangementOfItemTag(99), Arrangement::kAuto);
    EXPECT_FALSE(TurnStepOfTag(0));
    EXPECT_FALSE(TurnStepOfTag(5));
}

}  // namespace
}  // namespace vorkel::settings
