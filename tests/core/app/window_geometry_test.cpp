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

TEST(WindowGeometry, AStoredLengthIsHeldToItsRoom) {
    const struct {
        int stored;
        int room;
        int fitted;
    } cases[] = {
        {193, 733, 193},            // as the user left it
        {733, 733, 733},            // the whole room
        {2147483647, 733, 733},     // huge
        {-2147483647 - 1, 733, 0},  // negative
        {0, 733, 0},                // a pane closed by its splitter stays closed
        {2147483647, 0, 32767},     // no room known
        {-5, -1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitLength(c.stored, c.room), c.fitted) << c.stored << " in " << c.room;
    }
}

TEST(WindowGeometry, TheStoredLayoutIsHeldToTheWindowAndTheDesktop) {
    const QRect desktop(0, 0, 1920, 1050);
    constexpr int kMin = -2147483647 - 1;
    constexpr int kMax = 2147483647;
    // Each case stores one value as every size (splitters, columns, window) and one as every
    // corner (the window's, the compact window's).
    const struct {
        const char* what;
        int size;
        int corner;
        QRect window;
        QSize panes;  // the left pane's width, the small preview pane's height
        int column;
        int miniCorner;
    } cases[] = {
        {"huge", kMax, kMax, {0, 0, 1920, 1050}, {1920, 1050}, 1920, 32767},
        {"negative", kMin, kMin, {0, 0, 1, 1}, {0, 0}, 0, -32767},
        {"zero", 0, 0, {0, 0, 1, 1}, {0, 0}, 0, 0},
        {"normal", 300, 100, {100, 100, 300, 300}, {300, 300}, 300, 100},
    };
    for (const auto& c : cases) {
        settings::ControlValues stored;
        stored.posVertSplitter = stored.posGorSplitter = stored.width = stored.height = c.size;
        stored.catWidths.fill(c.size);
        stored.listWidths.fill(c.size);
        stored.left = stored.top = stored.leftMini = stored.topMini = c.corner;
        stored.fillColor = stored.arrangement = 7;
        const settings::ControlValues fitted = FitStoredLayout(stored, desktop);
        EXPECT_EQ(QRect(fitted.left, fitted.top, fitted.width, fitted.height), c.window) << c.what;
        EXPECT_EQ(QSize(fitted.posVertSplitter, fitted.posGorSplitter), c.panes) << c.what;
        for (const int width : fitted.catWidths) {
            EXPECT_EQ(width, c.column) << c.what;
        }
        for (const int width : fitted.listWidths) {
            EXPECT_EQ(width, c.column) << c.what;
        }
        EXPECT_EQ(QPoint(fitted.leftMini, fitted.topMini), QPoint(c.miniCorner, c.miniCorner))
            << c.what;
        // The other values as they were.
        EXPECT_EQ(fitted.fillColor, 7) << c.what;
        EXPECT_EQ(fitted.arrangement, 7) << c.what;
    }
    // A pane is held to the window, not to the desktop.
    settings::ControlValues stored;
    stored.width = 733;
    stored.height = 603;
    stored.posVertSplitter = stored.posGorSplitter = 1000;
    const settings::ControlValues fitted = FitStoredLayout(stored, desktop);
    EXPECT_EQ(QSize(fitted.posVertSplitter, fitted.posGorSplitter), QSize(733, 603));
}

}  // namespace
}  // namespace vorkel::app
