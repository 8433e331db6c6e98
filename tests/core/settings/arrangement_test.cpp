#include "core/settings/arrangement.h"

#include <gtest/gtest.h>

namespace vorkel::settings {
namespace {

struct ArrangementCase {
    int storedCode;
    bool autoArrange;
    bool autoDown;
    int codeButton;
    int codeInForce;
    int menuIndex;
};

class Arrangement : public testing::TestWithParam<ArrangementCase> {};

TEST_P(Arrangement, FollowsTheButtonGroup) {
    const ArrangementCase& c = GetParam();
    const ArrangementState s = ResolveArrangement(c.storedCode, c.autoArrange);
    EXPECT_EQ(s.autoDown, c.autoDown);
    EXPECT_EQ(s.codeButton, c.codeButton);
    EXPECT_EQ(s.codeInForce, c.codeInForce);
    EXPECT_EQ(s.arrangeMenuIndex, c.menuIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Arrangement,
    testing::Values(
        // "Auto" pressed after code 5: only "Auto" stays down.
        ArrangementCase{5, true, true, 0, 0, 0},
        // Code 0 presses no button, so releasing "Auto" has no effect.
        ArrangementCase{0, false, true, 0, 0, 0}, ArrangementCase{7, false, true, 0, 0, 0},
        ArrangementCase{-1, false, true, 0, 0, 0}, ArrangementCase{1, false, false, 1, 1, 1},
        ArrangementCase{3, false, false, 3, 3, 3}, ArrangementCase{4, false, false, 4, 4, 5},
        ArrangementCase{6, false, false, 6, 6, 7}, ArrangementCase{1, true, true, 0, 0, 0}));

TEST(ArrangeMenuIndex, SkipsTheSeparator) {
    const int expected[] = {0, 1, 2, 3, 5, 6, 7};
    for (int code = 0; code <= 6; ++code) {
        EXPECT_EQ(ArrangeMenuIndex(code), expected[code]) << code;
    }
}

}  // namespace
}  // namespace vorkel::settings
