#include <QComboBox>
#include <QSystemTrayIcon>
#include <QTest>

#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

using TrayFallbackTest = MainWindowTest;

TEST_F(TrayFallbackTest, WithoutATrayTheWindowIsShownAndClosingEndsTheProgram) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        GTEST_SKIP() << "this platform has a tray; the fallback is not used";
    }
    MainWindowOptions options;
    options.dataFolderPath = DataFolder();
    options.trayWaitMs = 300;
    options.quitOnClose = false;
    TForm_main window(options);
    ASSERT_TRUE(window.StartUp().ok);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 3000));
    EXPECT_TRUE(window.tray().Trayless());
    EXPECT_FALSE(window.mainHidden);
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(window.closingForGood);
}

using ChangePeriodTest = MainWindowTest;

TEST_F(ChangePeriodTest, ANewPeriodIsStoredWithTheChangeTime) {
    TForm_main& window = Start();
    EXPECT_EQ(SettingOnDisk(QStringLiteral("LastChangeTimeF")), QString());
    window.changes().cbChangeEvery->setCurrentIndex(3);
    Q_EMIT window.changes().cbChangeEvery->activated(3);
    EXPECT_EQ(SettingOnDisk(QStringLiteral("ChangeEvery")), QStringLiteral("3"));
    EXPECT_FALSE(SettingOnDisk(QStringLiteral("LastChangeTimeF")).isEmpty());
    EXPECT_FALSE(SettingOnDisk(QStringLiteral("LastChangeTime")).isEmpty());
}

}  // namespace
}  // namespace vorkel::gui::test
