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
};

class Arrangement : public testing::TestWithParam<ArrangementCase> {};

TEST_P(Arrangement, FollowsTheButtonGroup) {
    const ArrangementCase& c = GetParam();
    const ArrangementState s = ResolveArrangement(c.storedCode, c.autoArrange);
    EXPECT_EQ(s.autoDown, c.autoDown);
    EXPECT_EQ(s.codeButton, c.codeButton);
    EXPECT_EQ(s.codeInForce, c.codeInForce);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Arrangement,
    testing::Values(
        // "Auto" pressed after code 5: only "Auto" stays down.
        ArrangementCase{5, true, true, 0, 0},
        // Code 0 presses no button, so releasing "Auto" has no effect.
        ArrangementCase{0, false, true, 0, 0}, ArrangementCase{7, false, true, 0, 0},
        ArrangementCase{-1, false, true, 0, 0}, ArrangementCase{1, false, false, 1, 1},
        ArrangementCase{3, false, false, 3, 3}, ArrangementCase{4, false, false, 4, 4},
        ArrangementCase{6, false, false, 6, 6}, ArrangementCase{1, true, true, 0, 0}));

}  // namespace
}  // namespace vorkel::settings
