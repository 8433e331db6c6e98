// The small preview pane on its own: a session on a data folder of its own, no main window.
#include <QFile>
#include <QLabel>
#include <QTest>

#include "catalogue_session_fixture.h"
#include "core/compose/wallpaper_bitmap.h"
#include "gui/catalogue/picture_pane.h"
#include "gui/widgets/status_panels.h"

namespace vorkel::gui::test {
namespace {

class PicturePaneTest : public CatalogueSessionTest {
  protected:
    // Start() must come first, since the pane takes the session it opens. The host is shown and
    // "pan_show" is given a 120 by 90 area so the preview label has a size to draw into; the tests
    // assert that size is not empty before drawing.
    PicturePane& StartPane() {
        Start();
        statusBar_ = new StatusPanels(&host_);
        statusBar_->setPanelWidths({100, 100, 100, 5});
        pane_ = new PicturePane(*session_, gate_, statusBar_, &host_);
        host_.show();
        Named<QWidget>("pan_show")->setGeometry(0, 0, 120, 90);
        return *pane_;
    }

    // Polls for up to 10000 ms until the pane is no longer busy, and returns false on timeout so
    // callers can stop with ASSERT.
    bool WaitForPane() const {
        return QTest::qWaitFor([this] { return !pane_->PaneBusy(); }, 10000);
    }

    StatusPanels* statusBar_ = nullptr;
    PicturePane* pane_ = nullptr;
};

TEST_F(PicturePaneTest, APictureIsComposedBesideTheWindowsThreadAndShown) {
    PicturePane& pane = StartPane();
    const QString picture = home_.filePath(QStringLiteral("red.bmp"));
    ASSERT_TRUE(compose::WriteWallpaperBitmap(imaging::Bitmap32(40, 20, 0xFFFF0000u), picture));
    auto* image = Named<QLabel>("Image321");
    ASSERT_FALSE(image->size().isEmpty());

    pane.DrawPane(picture, true);
    // Right after DrawPane the pane is still busy, because the picture is composed off the
    // window's thread and arrives later.
    EXPECT_TRUE(pane.PaneBusy());
    ASSERT_TRUE(WaitForPane());
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_TRUE(statusBar_->panelText(kMessagePanel).isEmpty());

    // Clearing takes effect at once: the pane is no longer busy and the label's pixmap is null.
    pane.ClearPane();
    EXPECT_FALSE(pane.PaneBusy());
    EXPECT_TRUE(image->pixmap().isNull());
}

TEST_F(PicturePaneTest, AnUnreadablePictureShowsTheFailurePictureAndSaysWhy) {
    PicturePane& pane = StartPane();
    const QString broken = home_.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    // A file that cannot be read still leaves a pixmap, the failure picture, and the message panel
    // names the file.
    pane.DrawPane(broken, true);
    ASSERT_TRUE(WaitForPane());
    EXPECT_FALSE(Named<QLabel>("Image321")->pixmap().isNull());
    EXPECT_TRUE(statusBar_->panelText(kMessagePanel).startsWith(QStringLiteral("broken.jpg: ")))
        << statusBar_->panelText(kMessagePanel).toStdString();

    // No picture (a record without description): the failure picture, and the note gives way.
    pane.DrawPane(QString(), true);
    ASSERT_TRUE(WaitForPane());
    EXPECT_FALSE(Named<QLabel>("Image321")->pixmap().isNull());
    EXPECT_TRUE(statusBar_->panelText(kMessagePanel).isEmpty());
}

}  // namespace
}  // namespace vorkel::gui::test
