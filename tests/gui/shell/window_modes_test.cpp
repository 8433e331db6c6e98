#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "gui/shell/window_modes.h"
#include "gui/widgets/status_panels.h"
#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

using WindowModesTest = MainWindowTest;

TEST_F(WindowModesTest, MinimizeAndMaximizeGiveBackTheFormerSizeAndPlace) {
    TForm_main& window = Start();
    window.resize(700, 500);
    window.modes().fullLeft = 100;
    window.modes().fullTop = 120;
    window.modes().ShowPreviewLayout();
    window.modes().leftMini = 15;
    window.modes().topMini = 25;

    window.modes().tbMiniClick();
    EXPECT_TRUE(window.modes().compactMode);
    EXPECT_EQ(window.pos(), QPoint(15, 25));
    EXPECT_EQ(window.height(), window.tbMain->sizeHint().height() * 2);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());  // not resizable by its frame
    EXPECT_FALSE(window.tbMaxi->isHidden());

    window.modes().tbMaxiClick();
    EXPECT_FALSE(window.modes().compactMode);
    EXPECT_EQ(window.pos(), QPoint(100, 120));
    EXPECT_EQ(window.size(), QSize(700, 500));
    EXPECT_NE(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.modes().justMini);
    EXPECT_EQ(SettingOnDisk(QStringLiteral("JustMini")), QStringLiteral("0"));
}

// Each run shows the window, goes compact and back, and ends: the size stored at the end is the
// one read at the start, run after run, whether the compact window came before the window's frame
// was known or after.
TEST_F(WindowModesTest, RunsThroughTheCompactWindowKeepTheStoredSize) {
    for (const int framedAfterMs : {0, 300}) {
        QStringList stored;
        for (int run = 0; run < 3; ++run) {
            TForm_main& window = Start();
            window.OpenFromTray();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QTest::qWait(framedAfterMs);
            window.modes().ShowPreviewLayout();
            window.modes().tbMiniClick();
            window.modes().tbMaxiClick();
            QTest::qWait(framedAfterMs);
            window.Exit1Click();
            stored << SettingOnDisk(QStringLiteral("Width")) + QLatin1Char('x') +
                          SettingOnDisk(QStringLiteral("Height"));
            window_.reset();
        }
        EXPECT_EQ(stored.count(stored.constFirst()), stored.size())
            << framedAfterMs << " ms: " << stored.join(u' ').toStdString();
    }
}

TEST_F(WindowModesTest, TheEndOfAMoveWritesThePlaceOfTheFormInUse) {
    TForm_main& window = Start();
    window.move(300, 200);
    window.resize(650, 450);
    window.modes().WMExitSizeMove();
    EXPECT_EQ(SettingOnDisk(QStringLiteral("Left")), QStringLiteral("300"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("Top")), QStringLiteral("200"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("Width")), QStringLiteral("650"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("Height")), QStringLiteral("450"));
    EXPECT_EQ(QPoint(window.modes().fullLeft, window.modes().fullTop), QPoint(300, 200));

    window.modes().ShowPreviewLayout();
    window.modes().tbMiniClick();
    window.move(10, 20);
    window.modes().WMExitSizeMove();
    EXPECT_EQ(SettingOnDisk(QStringLiteral("LeftMini")), QStringLiteral("10"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("TopMini")), QStringLiteral("20"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("Left")), QStringLiteral("300"));
}

TEST_F(WindowModesTest, TheCompactWindowSnapsToTheScreenEdges) {
    TForm_main& window = Start();
    window.modes().ShowPreviewLayout();
    window.modes().tbMiniClick();
    const QSize screen = QGuiApplication::primaryScreen()->size();

    window.move(-30, -40);
    window.modes().WMMove();
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    window.move(screen.width() - 10, screen.height() - 5);
    window.modes().WMMove();
    EXPECT_EQ(window.frameGeometry().bottomRight(),
              QPoint(screen.width() - 1, screen.height() - 1));

    window.modes().tbMaxiClick();
    window.move(-30, -40);
    window.modes().WMMove();  // the full-size window is left where it is
    EXPECT_EQ(window.pos(), QPoint(-30, -40));
}

TEST_F(WindowModesTest, TheStatusBarFollowsTheLeftPaneAndTheWindowWidth) {
    TForm_main& window = Start();
    window.OpenFromTray();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(Named("pan_left")->width(), 193);
    window.modes().sCatListMoved();
    EXPECT_EQ(window.sbMain->panelWidth(0), 197);
    EXPECT_EQ(Named<QTabBar>("tsMon")->x(), 198);
    EXPECT_EQ(SettingOnDisk(QStringLiteral("pos_vert_splitter")), QStringLiteral("193"));

    window.resize(800, 500);
    window.modes().FormResize();
    EXPECT_EQ(window.sbMain->panelWidth(2),
              800 - window.sbMain->panelWidth(0) - window.sbMain->panelWidth(1) - 4 - 5);
}

TEST_F(WindowModesTest, TheTabSetShowsOnlyOnThePicturesPage) {
    TForm_main& window = Start();
    window.OpenFromTray();
    window.pcMain->setCurrentIndex(2);
    EXPECT_TRUE(Named<QTabBar>("tsMon")->isHidden());
    window.pcMain->setCurrentIndex(0);
    EXPECT_FALSE(Named<QTabBar>("tsMon")->isHidden());
}

TEST_F(WindowModesTest, MovingTheHorizontalSplitterStoresThePaneHeight) {
    TForm_main& window = Start();
    window.modes().SetPanShowHeight(140);
    window.modes().sCatImMoved();
    EXPECT_EQ(SettingOnDisk(QStringLiteral("pos_gor_splitter")), QStringLiteral("140"));
}

}  // namespace
}  // namespace vorkel::gui::test
