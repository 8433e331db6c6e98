#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "gui/shell/window_modes.h"
#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

using ClosingTest = MainWindowTest;

TEST_F(ClosingTest, ClosingTheVisibleWindowHidesItAndTheProgramGoesOn) {
    TForm_main& window = Start();
    window.OpenFromTray();
    ASSERT_TRUE(window.isVisible());
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.mainHidden);
    EXPECT_FALSE(window.closingForGood);
    EXPECT_TRUE(window.changes().ttChange->isActive());
}

TEST_F(ClosingTest, MinimisingHidesTheWindow) {
    TForm_main& window = Start();
    window.OpenFromTray();
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
    EXPECT_TRUE(window.mainHidden);
    EXPECT_FALSE(window.closingForGood);
}

TEST_F(ClosingTest, ExitRunsTheClosingStepAndWritesTheColumnWidths) {
    TForm_main& window = Start();
    PictureView()->setColumnWidth(0, 123);
    CategoryView()->setColumnWidth(3, 77);
    window.move(210, 140);
    window.Exit1Click();
    EXPECT_TRUE(window.closingForGood);
    EXPECT_FALSE(window.changes().ttChange->isActive());
    EXPECT_EQ(SettingOnDisk(QStringLiteral("list_width0")), QStringLiteral("123"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("cat_width3")), QStringLiteral("77"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("Left")), QStringLiteral("210"));
}

TEST_F(ClosingTest, ExitWhileTheWindowIsVisibleEndsAtOnce) {
    TForm_main& window = Start();
    window.OpenFromTray();
    PictureView()->setColumnWidth(1, 66);
    window.Exit1Click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(SettingOnDisk(QStringLiteral("list_width1")), QStringLiteral("66"));
}

TEST_F(ClosingTest, TheClosingStepWritesTheFullGeometryWhileCompact) {
    TForm_main& window = Start();
    window.resize(640, 480);
    window.modes().fullLeft = 100;
    window.modes().fullTop = 90;
    window.modes().ShowPreviewLayout();
    window.modes().tbMiniClick();
    window.Exit1Click();
    EXPECT_EQ(SettingOnDisk(QStringLiteral("Left")), QStringLiteral("100"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("Top")), QStringLiteral("90"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("Width")), QStringLiteral("640"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("Height")), QStringLiteral("480"));
}

TEST_F(ClosingTest, WithoutATrayClosingEndsThroughTheClosingStep) {
    TForm_main& window = Start();
    window.tray().SetTrayless(true);
    window.OpenFromTray();
    PictureView()->setColumnWidth(2, 55);
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(window.closingForGood);
    EXPECT_EQ(SettingOnDisk(QStringLiteral("list_width2")), QStringLiteral("55"));
}

TEST_F(ClosingTest, WithoutATrayMinimisingLeavesTheWindowToTheTaskBar) {
    TForm_main& window = Start();
    window.tray().SetTrayless(true);
    window.OpenFromTray();
    window.setWindowState(Qt::WindowMinimized);
    QTest::qWait(50);
    EXPECT_FALSE(window.mainHidden);
    EXPECT_TRUE(window.isMinimized());
}

TEST_F(ClosingTest, ALogOutQueryHidesAVisibleWindowOnceAndThenAgrees) {
    TForm_main& window = Start();
    window.OpenFromTray();
    EXPECT_FALSE(window.FormCloseQuery());
    EXPECT_TRUE(window.mainHidden);
    EXPECT_TRUE(window.FormCloseQuery());
    EXPECT_TRUE(window.closingForGood);
}

}  // namespace
}  // namespace vorkel::gui::test
