#include "core/app/window_geometry.h"

#include <gtest/gtest.h>

namespace vorkel::app {
namespace {

TEST(WindowGeometry, IsHeldToTheAvailableDesktop) {
    const QRect desktop(0, 0, 1920, 1050);  // a work area above a panel
    const struct {
        const char* what;
        QPoint topLeft;
        QSize size;
        QRect fitted;
    } cases[] = {
        {"inside", {220, 131}, {733, 560}, {220, 131, 733, 560}},
        {"the largest width and height", {220, 131}, {2147483647, 2147483647}, desktop},
        {"partly off, as the user put it", {1500, 100}, {733, 560}, {1500, 100, 733, 560}},
        {"wholly off to the right", {3000, 100}, {733, 560}, {1187, 100, 733, 560}},
        {"too wide", {100, 100}, {2500, 560}, {0, 100, 1920, 560}},
        {"above and left", {-5000, -5000}, {733, 560}, {0, 0, 733, 560}},
        {"no size", {10, 10}, {0, -4}, {10, 10, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitToDesktop(c.topLeft, c.size, desktop), c.fitted) << c.what;
    }
    // Two screens side by side: the window may stay on the second.
    EXPECT_EQ(FitToDesktop({2100, 50}, {733, 560}, QRect(0, 0, 3840, 1080)),
              QRect(2100, 50, 733, 560));
}

}  // namespace
}  // namespace vorkel::app
