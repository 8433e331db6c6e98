// The tray's "Previous wallpaper" and "Pause changes", and "Run after each change:" of the common
// options, as the user meets them.
#include <QAction>
#include <QLineEdit>

#include "core/compose/wallpaper_bitmap.h"
#include "core/settings/keys.h"
#include "gui/widgets/status_panels.h"
#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

class RemoteItemsTest : public MainWindowTest {
  protected:
    TForm_main& StartCapturing() {
        return Start([this](const imaging::Bitmap32& bitmap) {
            shownPixel_ = bitmap.pixel(bitmap.width() / 2, bitmap.height() / 2);
            return IoResult::Success();
        });
    }
    // A 40x20 BMP of one colour in the test's folder.
    QString Picture(const QString& name, std::uint32_t argb) const {
        const QString path = home_.filePath(name + QStringLiteral(".bmp"));
        EXPECT_TRUE(compose::WriteWallpaperBitmap(imaging::Bitmap32(40, 20, argb), path));
        return path;
    }
    std::uint32_t shownPixel_ = 0;
};

TEST_F(RemoteItemsTest, PauseChangesIsStoredShownInTheTipAndFollowsAPauseFromOutside) {
    TForm_main& window = Start();
    TrayController& tray = window.tray();
    EXPECT_TRUE(tray.PauseChanges1->isCheckable());
    EXPECT_FALSE(tray.PauseChanges1->isChecked());

    tray.PauseChanges1->trigger();
    EXPECT_TRUE(window.session().Paused());
    EXPECT_EQ(SettingOnDisk(settings::kPaused), QStringLiteral("1"));
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("Vorkel\nChanges paused"));

    // Resumed from outside (the command line): the item and the tip follow.
    ASSERT_TRUE(window.session().SetPaused(false).ok);
    EXPECT_FALSE(tray.PauseChanges1->isChecked());
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("Vorkel"));
}

TEST_F(RemoteItemsTest, APauseKeptFromTheLastRunIsShownAtStartUp) {
    WriteDataFile(QStringLiteral("parameters.wpi"), "[common parameters]\r\nPaused=1\r\n");
    TForm_main& window = Start();
    EXPECT_TRUE(window.tray().PauseChanges1->isChecked());
    EXPECT_TRUE(window.tray().ToolTip().contains(QStringLiteral("Changes paused")));
}

TEST_F(RemoteItemsTest, PreviousWallpaperGoesBackOrSaysWhyNot) {
    TForm_main& window = StartCapturing();
    QString told;
    AnswerNextBox(QMessageBox::Ok, &told);
    window.tray().PreviousWallpaper1->trigger();
    EXPECT_FALSE(told.isEmpty());

    ASSERT_TRUE(window.session().ApplyPicture(Picture(QStringLiteral("red"), 0xFFFF0000u)).ok);
    ASSERT_TRUE(window.session().ApplyPicture(Picture(QStringLiteral("blue"), 0xFF0000FFu)).ok);
    EXPECT_EQ(shownPixel_, 0xFF0000FFu);
    const bool gateWasOpen = window.gate().IsOpen();
    window.tray().PreviousWallpaper1->trigger();
    EXPECT_EQ(shownPixel_, 0xFFFF0000u);
    EXPECT_EQ(window.gate().IsOpen(), gateWasOpen);  // closed while it ran, then as it was
}

TEST_F(RemoteItemsTest, TheCommandAfterAChangeIsStoredWhenEditingEndsAndItsFailureIsSaid) {
    TForm_main& window = Start();
    QLineEdit* command = Named<QLineEdit>("edChangeCommand");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->accessibleName(), QStringLiteral("Run after each change:"));
    command->setText(QStringLiteral("wal -i %f"));
    Q_EMIT command->editingFinished();
    EXPECT_EQ(SettingOnDisk(settings::kChangeCommand), QStringLiteral("wal -i %f"));
    EXPECT_EQ(window.session().ChangeCommand(), QStringLiteral("wal -i %f"));

    Q_EMIT window.session().changeCommandFailed(QStringLiteral("wal: not found"));
    EXPECT_TRUE(window.sbMain->panelText(kMessagePanel).contains(QStringLiteral("wal: not found")));

    // Read back at the next start.
    window_.reset();
    Start();
    EXPECT_EQ(Named<QLineEdit>("edChangeCommand")->text(), QStringLiteral("wal -i %f"));
}

}  // namespace
}  // namespace vorkel::gui::test
