// The full-screen preview with two screens: composed for the screen the window is on.
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <vector>

#include "core/compose/wallpaper_bitmap.h"
#include "core/desktop/monitors.h"
#include "gui/shell/window_modes.h"
#include "gui/wallpaper/preview_controller.h"
#include "gui/wallpaper/preview_window.h"
#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

class PreviewScreensTest : public MainWindowTest {
  protected:
    // Two pictures in a Listed category, the first selected; wallpapers land in `set_`.
    TForm_main& StartWithPictures() {
        QString catalogue = QStringLiteral("[category: Two]\r\ncategory description=n2s4m0#\r\n");
        int id = 0;
        for (const auto& [name, argb] : {std::pair{"red", 0xFFFF0000u}, {"green", 0xFF00FF00u}}) {
            const QString path = home_.path() + QStringLiteral("/%1.bmp").arg(QLatin1String(name));
            EXPECT_TRUE(compose::WriteWallpaperBitmap(imaging::Bitmap32(30, 30, argb), path));
            ++id;
            catalogue += QStringLiteral(
                             "file 01.01.2024 12:00:00 %1=%2\r\n"
                             "desc 01.01.2024 12:00:00 %1=w30h30s3054t01.01.2024 12:00:00#\r\n")
                             .arg(id)
                             .arg(path);
        }
        WriteDataFile(QStringLiteral("main.wpi"), catalogue.toUtf8());
        WriteDataFile(QStringLiteral("parameters.wpi"),
                      "[common parameters]\r\nJustMini=0\r\nChangeAsk=0\r\n");
        Start([this](const imaging::Bitmap32& bitmap) {
            set_.push_back(QSize(bitmap.width(), bitmap.height()));
            return IoResult::Success();
        });
        window_->OpenFromTray();
        window_->catalogue().pictures().SelectPictureRow(0);
        return *window_;
    }

    // Puts the main window on `screen` and keeps that place as the full window's, as the end of
    // a user's move does (preview mode puts the window there).
    static void MoveTo(TForm_main& window, QScreen* screen) {
        window.setScreen(screen);
        window.move(screen->geometry().topLeft() + QPoint(20, 20));
        ASSERT_EQ(window.screen(), screen);
        window.modes().fullLeft = window.x();
        window.modes().fullTop = window.y();
    }

    static QSize Shown(TForm_main& window) {
        return window.preview().form_preview->im_preview->Composition().size();
    }

    std::vector<QSize> set_;
};

TEST_F(PreviewScreensTest, ThePreviewIsComposedForTheScreenTheWindowIsOn) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2) << "the offscreen platform did not take the two screens";
    QScreen* second = screens[1];
    ASSERT_EQ(Tform_preview::PixelSize(second), QSize(2400, 1400));
    TForm_main& window = StartWithPictures();
    // The session composes wallpapers at the primary screen's size.
    ASSERT_EQ(window.session().ScreenSize(), QSize(800, 800));
    PreviewController& preview = window.preview();

    MoveTo(window, second);
    window.tbPreviewWall->click();
    ASSERT_TRUE(preview.previewMode);
    EXPECT_EQ(Shown(window), QSize(2400, 1400));
    EXPECT_EQ(preview.form_preview->screen(), second);
    EXPECT_EQ(preview.form_preview->geometry(), second->geometry());
    // Another picture selected (composed beside the pane) and an option changed.
    window.catalogue().pictures().SelectPictureRow(1);
    EXPECT_EQ(Shown(window), QSize(2400, 1400));
    window.pictureOptions().sb_s->click();
    EXPECT_EQ(Shown(window), QSize(2400, 1400));

    // Back on the primary screen the next redraw is composed for it.
    MoveTo(window, screens[0]);
    window.catalogue().pictures().SelectPictureRow(0);
    EXPECT_EQ(Shown(window), QSize(800, 800));
    EXPECT_EQ(preview.form_preview->screen(), screens[0]);
    window.tbPreviewWall->click();
    EXPECT_FALSE(preview.previewMode);
}

// Applying from the second screen shows the picture at that screen's size; the wallpaper is made
// for the monitors as before (one bitmap of both, each part at its monitor's size).
TEST_F(PreviewScreensTest, ApplyingFromTheSecondScreenShowsItsSizeAndSetsTheWallpaperAsBefore) {
    TForm_main& window = StartWithPictures();
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    MoveTo(window, QGuiApplication::screens()[1]);
    window.tbChangeWall->click();
    ASSERT_EQ(set_.size(), 1u);
    EXPECT_EQ(Shown(window), QSize(2400, 1400));
    QRect desktop;
    for (const desktop::Monitor& monitor : desktop::ScreenMonitors()) {
        desktop = desktop.united(monitor.geometry);
    }
    EXPECT_EQ(set_.front(), desktop.size());
}

}  // namespace
}  // namespace vorkel::gui::test
