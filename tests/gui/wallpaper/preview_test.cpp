// Applying the current picture, preview mode in both forms, the full-screen preview and the
// picture-option handlers.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <functional>

#include "core/compose/wallpaper_bitmap.h"
#include "core/settings/keys.h"
#include "core/settings/picture_options.h"
#include "gui/shell/window_modes.h"
#include "gui/wallpaper/change_controller.h"
#include "gui/wallpaper/preview_controller.h"
#include "gui/wallpaper/preview_window.h"
#include "gui/widgets/refresh_gate.h"
#include "gui/widgets/status_panels.h"
#include "main_window_fixture.h"

namespace vorkel::gui::test {
namespace {

class PreviewTest : public MainWindowTest {
  protected:
    // A Listed category with one 40x20 picture, left half red and right half blue, selected.
    TForm_main& StartWithPicture(const QByteArray& settings = {}) {
        TForm_main& window = StartHiddenWithPicture(settings);
        window.OpenFromTray();
        window.catalogue().pictures().SelectPictureRow(0);
        EXPECT_EQ(window.catalogue().pictures().CurrentPicturePath(), picture_);
        EXPECT_TRUE(WaitForPane(window.catalogue()));
        return window;
    }

    // The same catalogue and settings, the window started and still hidden.
    TForm_main& StartHiddenWithPicture(const QByteArray& settings = {}) {
        picture_ = home_.path() + QStringLiteral("/halves.bmp");
        imaging::Bitmap32 halves(40, 20, 0xFFFF0000u);
        for (int y = 0; y < 20; ++y) {
            for (int x = 20; x < 40; ++x) {
                halves.setPixel(x, y, 0xFF0000FFu);
            }
        }
        EXPECT_TRUE(compose::WriteWallpaperBitmap(halves, picture_));
        WriteDataFile(QStringLiteral("main.wpi"),
                      QStringLiteral("[category: Halves]\r\n"
                                     "category description=n1s4m0#\r\n"
                                     "file 01.01.2024 12:00:00 1=%1\r\n"
                                     "desc 01.01.2024 12:00:00 1=w40h20s3254t01.01.2024 "
                                     "12:00:00#\r\n")
                          .arg(picture_)
                          .toUtf8());
        if (!settings.isEmpty()) {
            WriteDataFile(QStringLiteral("parameters.wpi"), "[common parameters]\r\n" + settings);
        }
        return StartWithSink();
    }

    TForm_main& StartWithSink() {
        return Start([this](const imaging::Bitmap32& bitmap) {
            set_.push_back(bitmap.toImage());
            return setResult_;
        });
    }

    // The window is back as it was before applying.
    static void ExpectPutBack(TForm_main& window) {
        EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
        EXPECT_FALSE(window.preview().form_preview->isVisible());
        EXPECT_TRUE(window.gate().IsOpen());
    }

    QString picture_;
    std::vector<QImage> set_;
    IoResult setResult_ = IoResult::Success();
};

TEST_F(PreviewTest, ApplyingWithoutAQuestionSetsTheScreenSizedCompositionAndPutsTheWindowBack) {
    TForm_main& window = StartWithPicture("ChangeAsk=0\r\n");
    window.pcMain->setCurrentIndex(2);
    window.tbChangeWall->click();
    ASSERT_EQ(set_.size(), 1u);
    EXPECT_EQ(set_.front().size(), window.session().ScreenSize());
    EXPECT_EQ(window.pcMain->currentIndex(), 0);
    ExpectPutBack(window);
}

// A double click on a row or on the empty space below the rows, and Enter on the list, each
// apply the current picture; every row carries the list's icon.
TEST_F(PreviewTest, DoubleClickAnywhereInTheListAndEnterApply) {
    TForm_main& window = StartWithPicture("ChangeAsk=0\r\n");
    QTreeView* list = PictureView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(list->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    const QPoint onRow = list->visualRect(list->model()->index(0, 0)).center();
    const QPoint below(onRow.x(), list->viewport()->height() - 3);
    ASSERT_FALSE(list->indexAt(below).isValid());
    for (const QPoint& at : {onRow, below}) {
        const std::size_t before = set_.size();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(set_.size(), before + 1) << at.y();
    }
    const std::size_t before = set_.size();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(set_.size(), before + 1);
    EXPECT_EQ(set_.back().size(), window.session().ScreenSize());
}

// The pane lies on the fill colour: a new colour shows in it at once.
TEST_F(PreviewTest, ThePaneTakesANewFillColourAtOnce) {
    TForm_main& window = StartWithPicture();
    QLabel* pane = Named<QLabel>("Image321");
    ASSERT_FALSE(pane->pixmap().isNull());
    for (const auto& [stored, argb] :
         {std::pair{0x0000FF00, 0xFF00FF00u}, std::pair{0x00FFFF00, 0xFF00FFFFu}}) {
        ASSERT_TRUE(window.session().SetFillColour(stored));
        ASSERT_TRUE(WaitForPane(window.catalogue()));
        const QImage shown = pane->pixmap().toImage();
        // The 2:1 picture does not fill the pane: its corner is the fill colour.
        EXPECT_EQ(shown.pixel(0, 0), argb) << std::hex << stored;
    }
}

// A picture that is there but does not load is refused with the reason, as a missing one is: the
// wallpaper stays as it was, never the failure picture.
TEST_F(PreviewTest, APictureThatDoesNotLoadIsRefusedWithTheReasonAndNothingIsSet) {
    TForm_main& window = StartWithPicture();
    QFile damaged(picture_);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("BM but nothing a bitmap needs");
    damaged.close();
    QString told;
    AnswerNextBox(QMessageBox::Ok, &told);
    window.tbChangeWall->click();
    EXPECT_TRUE(set_.empty());
    EXPECT_TRUE(told.startsWith(QStringLiteral("The wallpaper was not changed: halves.bmp: ")))
        << told.toStdString();
    EXPECT_GT(told.size(), QStringLiteral("The wallpaper was not changed: halves.bmp: ").size());
    ExpectPutBack(window);
}

TEST_F(PreviewTest, AskedAndCancelledNothingIsSetAndTheWindowComesBackOpaque) {
    TForm_main& window = StartWithPicture("ChangeAsk=1\r\n");
    QString question;
    bool translucentWhileAsked = false;
    bool previewShownWhileAsked = false;
    AnswerNextBox(QMessageBox::Cancel, &question, [&] {
        translucentWhileAsked = window.windowOpacity() < 1.0;
        previewShownWhileAsked = window.preview().form_preview->isVisible();
    });
    EXPECT_FALSE(window.preview().ApplyWallpaper(picture_));
    EXPECT_EQ(question, QStringLiteral("Really?"));
    EXPECT_TRUE(translucentWhileAsked);
    EXPECT_TRUE(previewShownWhileAsked);
    EXPECT_TRUE(set_.empty());
    ExpectPutBack(window);

    AnswerNextBox(QMessageBox::Ok, nullptr);
    EXPECT_TRUE(window.preview().ApplyWallpaper(picture_));
    EXPECT_EQ(set_.size(), 1u);
}

TEST_F(PreviewTest, ATimedChangeUnderTheQuestionLeavesTheGateClosedUntilTheEnd) {
    TForm_main& window = StartWithPicture("ChangeAsk=1\r\n");
    bool openAfterTimedChange = true;
    AnswerNextBox(QMessageBox::Cancel, nullptr, [&] {
        { const GateClosed timedChange(window.gate()); }
        openAfterTimedChange = window.gate().IsOpen();
    });
    window.preview().ApplyWallpaper(picture_);
    EXPECT_FALSE(openAfterTimedChange);
    EXPECT_TRUE(window.gate().IsOpen());
}

TEST_F(PreviewTest, ARefusalByTheDesktopIsShownWithItsReason) {
    TForm_main& window = StartWithPicture("ChangeAsk=0\r\n");
    setResult_ = IoResult::Failure(QStringLiteral("no desktop to take it"));
    QString told;
    AnswerNextBox(QMessageBox::Ok, &told);
    EXPECT_FALSE(window.preview().ApplyWallpaper(picture_));
    EXPECT_TRUE(told.contains(QStringLiteral("no desktop to take it"))) << told.toStdString();
    ExpectPutBack(window);
}

TEST_F(PreviewTest, CommandsWithoutAPictureSayWhy) {
    TForm_main& window = StartWithSink();
    window.OpenFromTray();
    QString told;
    AnswerNextBox(QMessageBox::Ok, &told);
    window.tbChangeWall->click();
    EXPECT_TRUE(told.contains(QStringLiteral("No picture is selected"))) << told.toStdString();
    EXPECT_TRUE(set_.empty());

    told.clear();
    AnswerNextBox(QMessageBox::Ok, &told);
    window.tbPreviewWall->click();
    EXPECT_FALSE(window.tbPreviewWall->isChecked());
    EXPECT_FALSE(window.preview().previewMode);
    EXPECT_FALSE(told.isEmpty());

    told.clear();
    AnswerNextBox(QMessageBox::Ok, &told);
    window.changes().SwitchNow1Click();
    EXPECT_TRUE(told.contains(QStringLiteral("no picture to switch to"))) << told.toStdString();
    EXPECT_TRUE(set_.empty());
}

TEST_F(PreviewTest, PreviewModeInTheFullSizeFormAndBackKeepsJustMini) {
    TForm_main& window = StartWithPicture("JustMini=0\r\n");
    window.tbPreviewWall->click();
    PreviewController& preview = window.preview();
    EXPECT_TRUE(preview.previewMode);
    EXPECT_TRUE(window.tbPreviewWall->isChecked());
    EXPECT_EQ(window.tbPreviewWall->toolTip(), QStringLiteral("Exit preview mode"));
    EXPECT_TRUE(preview.form_preview->isVisible());
    EXPECT_EQ(preview.form_preview->windowTitle(), QStringLiteral("Preview"));
    EXPECT_TRUE(preview.form_preview->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(preview.form_preview->im_preview->Composition().size(),
              window.session().ScreenSize());
    EXPECT_LT(window.windowOpacity(), 1.0);
    EXPECT_FALSE(window.modes().compactMode);

    window.tbPreviewWall->click();
    EXPECT_FALSE(preview.previewMode);
    EXPECT_EQ(window.tbPreviewWall->toolTip(), QStringLiteral("Preview mode"));
    EXPECT_FALSE(preview.form_preview->isVisible());
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
    EXPECT_EQ(SettingOnDisk(settings::kJustMini), QStringLiteral("0"));
}

// The preview is composed at the physical pixels of the screen it is shown on.
TEST(PreviewPixelSize, IsTheScreenGeometryTimesItsDevicePixelRatio) {
    const struct {
        QSize geometry;
        qreal ratio;
        QSize pixels;
    } cases[] = {{{1920, 1080}, 1.0, {1920, 1080}}, {{1280, 720}, 2.0, {2560, 1440}},
                 {{1280, 800}, 1.5, {1920, 1200}},  {{1366, 768}, 1.25, {1708, 960}},
                 {{800, 600}, 0.0, {800, 600}},     {{}, 2.0, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(Tform_preview::PixelSize(c.geometry, c.ratio), c.pixels)
            << c.geometry.width() << "x" << c.geometry.height() << " at " << c.ratio;
    }
    EXPECT_EQ(Tform_preview::PixelSize(nullptr), QSize());
}

TEST_F(PreviewTest, ThePreviewHasTheSizeOfTheScreenTheWindowIsOn) {
    TForm_main& window = StartWithPicture("JustMini=1\r\n");
    window.tbPreviewWall->click();
    ASSERT_TRUE(window.preview().previewMode);
    QScreen* screen = window.screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(window.preview().form_preview->im_preview->Composition().size(),
              Tform_preview::PixelSize(screen));
    EXPECT_EQ(window.preview().form_preview->screen(), screen);
    window.tbPreviewWall->click();
}

TEST_F(PreviewTest, LeavingFromTheCompactWindowStoresJustMiniAndTheNextStartsCompact) {
    TForm_main& window = StartWithPicture("JustMini=0\r\n");
    window.tbPreviewWall->click();
    window.tbMini->click();
    ASSERT_TRUE(window.modes().compactMode);
    window.tbPreviewWall->click();
    EXPECT_FALSE(window.modes().compactMode);
    EXPECT_TRUE(window.modes().justMini);
    EXPECT_EQ(SettingOnDisk(settings::kJustMini), QStringLiteral("1"));

    window.tbPreviewWall->click();
    EXPECT_TRUE(window.preview().previewMode);
    EXPECT_TRUE(window.modes().compactMode);
    EXPECT_TRUE(window.preview().form_preview->isVisible());

    // "Maximize" while previewing stores "0" at once.
    window.tbMaxi->click();
    EXPECT_EQ(SettingOnDisk(settings::kJustMini), QStringLiteral("0"));
    window.tbPreviewWall->click();
    EXPECT_EQ(SettingOnDisk(settings::kJustMini), QStringLiteral("0"));
}

TEST_F(PreviewTest, AnOptionChangeRedrawsThePreviewOnlyInPreviewMode) {
    TForm_main& window = StartWithPicture("JustMini=0\r\n");
    PictureOptionsPanel& options = window.pictureOptions();
    options.sb_s->click();  // stretched: the left half red, the right half blue
    window.tbPreviewWall->click();
    const QImage before = window.preview().form_preview->im_preview->Composition();
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before.pixel(2, before.height() / 2) & 0xFFFFFFu, 0xFF0000u);

    options.sb_tright->click();  // turned clockwise: red on top
    const QImage turned = window.preview().form_preview->im_preview->Composition();
    EXPECT_EQ(turned.pixel(turned.width() / 2, 2) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(turned.pixel(turned.width() / 2, turned.height() - 3) & 0xFFFFFFu, 0x0000FFu);

    window.tbPreviewWall->click();
    options.sb_t180->click();
    EXPECT_EQ(window.preview().form_preview->im_preview->Composition(), turned);
}

TEST_F(PreviewTest, AClickOnThePreviewHidesTheWindowAndASecondBringsItBack) {
    TForm_main& window = StartWithPicture();
    window.tbPreviewWall->click();
    Q_EMIT window.preview().form_preview->im_preview->clicked();
    EXPECT_TRUE(window.mainHidden);
    EXPECT_FALSE(window.isVisible());
    Q_EMIT window.preview().form_preview->im_preview->clicked();
    EXPECT_FALSE(window.mainHidden);
    EXPECT_TRUE(window.isVisible());
}

using PictureOptionsTest = PreviewTest;

QAction* Item(QMenu* menu, const char* name) {
    return menu->findChild<QAction*>(QLatin1String(name));
}

TEST_F(PictureOptionsTest, MenuAutoKeepsTheCodeAndTheButtonsAndMenuShowTheSameItem) {
    TForm_main& window = StartWithPicture();
    PictureOptionsPanel& panel = window.pictureOptions();
    Item(panel.pmArrange, "Tilefromborder")->trigger();
    EXPECT_TRUE(panel.sb_tb->isChecked());
    Item(panel.pmArrange, "Auto")->trigger();
    EXPECT_TRUE(panel.sb_posauto->isChecked());
    EXPECT_EQ(window.session().PictureOptions().arrangement, compose::Arrangement::TileFromBorder);
    EXPECT_EQ(SettingOnDisk(settings::kAutoArrange), QStringLiteral("1"));
    EXPECT_EQ(SettingOnDisk(settings::kArrangement), QStringLiteral("6"));

    Item(panel.pmArrange, "NoStretch")->trigger();
    EXPECT_TRUE(panel.sb_ns->isChecked());
    EXPECT_EQ(panel.tbArrange->toolTip(), QStringLiteral("No Stretch"));
    panel.sb_posauto->click();
    EXPECT_EQ(window.session().PictureOptions().arrangement, compose::Arrangement::Auto);
    EXPECT_EQ(panel.tbArrange->toolTip(), QStringLiteral("Auto"));
    panel.sb_ns->click();
    EXPECT_EQ(panel.tbArrange->toolTip(), QStringLiteral("No Stretch"));
    EXPECT_EQ(SettingOnDisk(settings::kArrangement), QStringLiteral("4"));

    // The face repeats its item: after "Auto" from the menu, a click on the face keeps "Auto".
    Item(panel.pmArrange, "Auto")->trigger();
    panel.tbArrange->click();
    EXPECT_TRUE(window.session().PictureOptions().autoArrangement);
    EXPECT_EQ(window.session().PictureOptions().arrangement, compose::Arrangement::NoStretch);
}

TEST_F(PictureOptionsTest, TurnsAddUpAndTheFaceRepeatsTheShownStep) {
    TForm_main& window = StartWithPicture();
    PictureOptionsPanel& panel = window.pictureOptions();
    // Right after start-up the face shows "no turn": a click turns back to 0.
    window.session().ApplyTurnStep(settings::TurnStep::kRight90);
    panel.tbTurn->click();
    EXPECT_EQ(window.session().PictureOptions().turn, compose::Turn::None);

    for (int i = 0; i < 3; ++i) {
        panel.sb_tleft->click();
    }
    EXPECT_EQ(window.session().PictureOptions().turn, compose::Turn::Right90);
    EXPECT_EQ(panel.tbTurn->toolTip(), QStringLiteral("turn left 90"));
    panel.tbTurn->click();
    EXPECT_EQ(window.session().PictureOptions().turn, compose::Turn::None);

    Item(panel.pmTurn, "turn180")->trigger();
    EXPECT_EQ(window.session().PictureOptions().turn, compose::Turn::Half);
    EXPECT_TRUE(panel.sb_tleft->isChecked());  // the page's buttons do not follow the menu
    EXPECT_FALSE(SettingsOnDisk().ValueExists(settings::kSection, QStringLiteral("turn")));
}

TEST_F(PictureOptionsTest, AFilterIsStoredAndThePaneIsDrawnWithNearestWhileItStays) {
    TForm_main& window = StartWithPicture();
    PictureOptionsPanel& panel = window.pictureOptions();
    panel.interpolGroup->button(3)->click();
    EXPECT_EQ(SettingOnDisk(settings::kInterpolation), QStringLiteral("3"));
    PictureView()->clearSelection();
    window.catalogue().pictures().SelectPictureRow(0);
    EXPECT_EQ(window.session().PictureOptions().filter, compose::Filter::Lanczos);
}

TEST_F(PictureOptionsTest, CameraOrientationIsStoredAtOnceByMouseOrKeyboard) {
    TForm_main& window = StartWithPicture();
    QCheckBox* box = window.pictureOptions().cbCameraOrientation;
    ASSERT_EQ(box, window.findChild<QCheckBox*>(QStringLiteral("cbCameraOrientation")));
    EXPECT_EQ(box->accessibleName(), QStringLiteral("Turn by camera orientation"));
    EXPECT_TRUE(box->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(box->isChecked());  // on for a new user

    box->click();
    EXPECT_FALSE(window.session().PictureOptions().cameraOrientation);
    EXPECT_EQ(SettingOnDisk(settings::kCameraOrientation), QStringLiteral("0"));
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(window.session().PictureOptions().cameraOrientation);
    EXPECT_EQ(SettingOnDisk(settings::kCameraOrientation), QStringLiteral("1"));
}

TEST_F(PictureOptionsTest, CameraOrientationShowsTheStoredSetting) {
    TForm_main& window = StartWithPicture("CameraOrientation=0\r\n");
    EXPECT_FALSE(window.pictureOptions().cbCameraOrientation->isChecked());
    EXPECT_FALSE(window.session().PictureOptions().cameraOrientation);
}

TEST_F(PreviewTest, ThePaneFollowsItsSizeWithTheChosenFilterAndOnlyWhileTheGateIsOpen) {
    TForm_main& window = StartWithPicture();
    window.pictureOptions().interpolGroup->button(3)->click();  // Lanczos
    window.show();
    QLabel* pane = Named<QLabel>("Image321");
    ASSERT_TRUE(WaitForPane(window.catalogue()));
    ASSERT_FALSE(pane->pixmap().isNull());
    // A fixed size, so that the window's layout keeps it while the pane is composed.
    pane->setFixedSize(120, 60);
    ASSERT_TRUE(WaitForPane(window.catalogue()));
    EXPECT_EQ(pane->pixmap().deviceIndependentSize().toSize(), QSize(120, 60));
    // Drawn with the chosen filter (the red/blue edge is blended), not with Nearest.
    const QImage drawn = pane->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    auto composed = [&](bool nearest) {
        return window.session()
            .ComposeForPane(picture_, QSize(120, 60), nearest)
            .bitmap.toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_EQ(drawn, composed(false));
    EXPECT_NE(drawn, composed(true));
    window.gate().Close();
    pane->setFixedSize(90, 40);
    QApplication::processEvents();
    EXPECT_FALSE(window.catalogue().pane().PaneBusy());
    EXPECT_EQ(pane->pixmap().deviceIndependentSize().toSize(), QSize(120, 60));
    window.gate().Open();
}

TEST_F(PreviewTest, APictureSelectedWhileTheWindowWasHiddenFillsThePaneOnceShown) {
    TForm_main& window = StartHiddenWithPicture();
    window.catalogue().pictures().SelectPictureRow(0);  // drawn before the window is laid out
    window.OpenFromTray();
    const QLabel* pane = Named<QLabel>("Image321");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !window.catalogue().pane().PaneBusy() &&
                   pane->pixmap().deviceIndependentSize().toSize() == pane->size();
        },
        10000));
    ASSERT_FALSE(pane->pixmap().isNull());
    EXPECT_GT(pane->width(), 100);
    EXPECT_EQ(pane->pixmap().deviceIndependentSize().toSize(), pane->size());
}

// The preview draws its composition and white only where the composition does not reach.
TEST(PreviewImageTest, DrawsTheCompositionAndWhiteBeyondIt) {
    PreviewImage image;
    image.resize(40, 30);
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(QColor(Qt::red));
    image.SetComposition(red);
    const QImage shown = image.grab().toImage();
    EXPECT_EQ(shown.pixel(5, 5) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(shown.pixel(19, 9) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(shown.pixel(25, 5) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(5, 20) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(39, 29) & 0xFFFFFFu, 0xFFFFFFu);
}

// In preview mode the preview's composition starts beside the pane's at the click: each picture
// selected shows as the session composes it for the screen, pane and preview alike.
TEST_F(PreviewTest, EachPictureSelectedInPreviewModeShowsAsComposedForTheScreen) {
    const QString green = home_.path() + QStringLiteral("/green.bmp");
    ASSERT_TRUE(compose::WriteWallpaperBitmap(imaging::Bitmap32(30, 30, 0xFF00FF00u), green));
    picture_ = home_.path() + QStringLiteral("/red.bmp");
    ASSERT_TRUE(compose::WriteWallpaperBitmap(imaging::Bitmap32(30, 30, 0xFFFF0000u), picture_));
    QString catalogue = QStringLiteral("[category: Two]\r\ncategory description=n2s4m0#\r\n");
    int id = 0;
    for (const QString& path : {picture_, green}) {
        ++id;
        catalogue += QStringLiteral(
                         "file 01.01.2024 12:00:00 %1=%2\r\n"
                         "desc 01.01.2024 12:00:00 %1=w30h30s3054t01.01.2024 "
                         "12:00:00#\r\n")
                         .arg(id)
                         .arg(path);
    }
    WriteDataFile(QStringLiteral("main.wpi"), catalogue.toUtf8());
    TForm_main& window = StartWithSink();
    window.OpenFromTray();
    window.catalogue().pictures().SelectPictureRow(0);
    window.tbPreviewWall->click();
    const auto centre = [&window] {
        const QImage shown = window.preview().form_preview->im_preview->Composition();
        return shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFFu;
    };
    EXPECT_EQ(centre(), 0xFF0000u);
    for (int round = 0; round < 3; ++round) {
        window.catalogue().pictures().SelectPictureRow(1);
        EXPECT_EQ(centre(), 0x00FF00u) << round;
        EXPECT_EQ(window.preview().form_preview->im_preview->Composition().size(),
                  window.session().ScreenSize());
        window.catalogue().pictures().SelectPictureRow(0);
        EXPECT_EQ(centre(), 0xFF0000u) << round;
    }
    window.tbPreviewWall->click();
}

}  // namespace
}  // namespace vorkel::gui::test
