#include "gui/widgets/status_panels.h"
#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

using FailureNotesTest = MainWindowTest;

TEST_F(FailureNotesTest, AFailedChangeIsSaidInTheStatusBarAndTheTrayTipUntilAChangeWorks) {
    TForm_main& window = Start();
    EXPECT_EQ(window.tray().ToolTip(), QStringLiteral("Vorkel"));
    EXPECT_TRUE(window.sbMain->panelText(kMessagePanel).isEmpty());

    // The failure picture was set (a change), then the failure is told.
    Q_EMIT window.session().wallpaperChanged(QStringLiteral("/p/broken.jpg"));
    Q_EMIT window.session().changeFailed(
        QStringLiteral("/p/broken.jpg: damaged at byte 4113: Bogus marker length"));
    EXPECT_TRUE(window.sbMain->panelText(kMessagePanel)
                    .contains(QStringLiteral("/p/broken.jpg: damaged at byte 4113")));
    EXPECT_TRUE(window.tray().ToolTip().startsWith(QStringLiteral("Vorkel\n")));
    EXPECT_TRUE(window.tray().ToolTip().contains(QStringLiteral("damaged at byte 4113")));

    Q_EMIT window.session().wallpaperChanged(QStringLiteral("/p/good.jpg"));
    EXPECT_EQ(window.tray().ToolTip(), QStringLiteral("Vorkel"));
    EXPECT_TRUE(window.sbMain->panelText(kMessagePanel).isEmpty());
}

}  // namespace
}  // namespace vorkel::gui::test
