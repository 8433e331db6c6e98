#include "gui/wallpaper/choice_controls.h"

#include <gtest/gtest.h>

#include <set>

namespace vorkel::gui {
namespace {

TEST(ChoiceControls, EveryControlIsFoundByWhatTheWindowHolds) {
    std::set<int> tags;
    std::set<int> items;
    for (const ArrangementControl& row : ArrangementControls()) {
        EXPECT_EQ(&ControlOf(row.code), &row);
        EXPECT_EQ(ArrangementOfItemTag(row.itemTag), row.code);
        EXPECT_NE(row.itemIndex, 4) << "pmArrange's separator";
        EXPECT_TRUE(tags.insert(row.itemTag).second);
        EXPECT_TRUE(items.insert(row.itemIndex).second);
    }
    for (const TurnControl& row : TurnControls()) {
        EXPECT_EQ(&ControlOf(row.step), &row);
        EXPECT_EQ(app::TurnStepOfTag(static_cast<int>(row.step)), row.step);
    }
    for (const FilterControl& row : FilterControls()) {
        EXPECT_EQ(FilterOfRadio(static_cast<int>(row.filter)), row.filter);
    }
}

TEST(ChoiceControls, ArrangeMenuItemsSkipTheSeparator) {
    const int expected[] = {0, 1, 2, 3, 5, 6, 7};
    for (int code = 0; code <= 6; ++code) {
        EXPECT_EQ(ControlOf(static_cast<app::Arrangement>(code)).itemIndex, expected[code]) << code;
    }
}

TEST(ChoiceControls, UnknownTagsAndRadiosAreNothing) {
    EXPECT_FALSE(ArrangementOfItemTag(0));
    EXPECT_FALSE(ArrangementOfItemTag(7));
    EXPECT_EQ(ArrangementOfItemTag(99), app::Arrangement::Auto);
    EXPECT_FALSE(FilterOfRadio(-1));
    EXPECT_FALSE(FilterOfRadio(5));
}

}  // namespace
}  // namespace vorkel::gui
