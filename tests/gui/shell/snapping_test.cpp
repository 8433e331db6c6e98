#include <gtest/gtest.h>

#include "gui/shell/snapping.h"

namespace vorkel::gui {
namespace {

struct SnapCase {
    const char* name;
    QPoint place;
    QPoint expected;
};

// A 400 x 80 compact window on a 1024 x 768 screen with a 4-pixel frame.
TEST(SnapCompactWindow, KeepsTheWindowOnTheScreenAndSnapsNearEdges) {
    const SnapCase cases[] = {
        {"inside stays", {300, 300}, {300, 300}},
        {"partly off the left", {-50, 300}, {0, 300}},
        {"within twice the frame of the left", {7, 300}, {0, 300}},
        {"just outside twice the frame", {8, 300}, {8, 300}},
        {"partly off the top", {300, -20}, {300, 0}},
        {"over the right edge", {700, 300}, {624, 300}},
        {"near the right edge", {617, 300}, {624, 300}},
        {"over the bottom edge", {300, 720}, {300, 688}},
        {"off both left and bottom", {-10, 900}, {0, 688}},
    };
    for (const SnapCase& c : cases) {
        EXPECT_EQ(SnapCompactWindow(c.place, {400, 80}, {1024, 768}, 4, 4), c.expected) << c.name;
    }
}

TEST(SnapCompactWindow, WithoutAFrameOnlyTheScreenEdgesCount) {
    EXPECT_EQ(SnapCompactWindow({1, 1}, {400, 80}, {1024, 768}, 0, 0), QPoint(1, 1));
    EXPECT_EQ(SnapCompactWindow({625, 689}, {400, 80}, {1024, 768}, 0, 0), QPoint(624, 688));
}

}  // namespace
}  // namespace vorkel::gui
