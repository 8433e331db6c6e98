#include "core/app/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/compose/wallpaper_bitmap.h"
#include "core/settings/keys.h"
#include "session_fixture.h"

namespace vorkel::app {
namespace {

TEST_F(SessionTest, AFirstStartMakesTheFolderWritesTheSettingsAndTakesAutoArrangement) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    EXPECT_TRUE(session->StartupNotices().isEmpty());
    EXPECT_TRUE(QDir(DataFolder()).exists());
    EXPECT_EQ(SettingOnDisk(QStringLiteral("directory_idfree")), QStringLiteral("1"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("Width")), QStringLiteral("733"));
    EXPECT_TRUE(session->PictureOptions().autoArrangement);
    EXPECT_EQ(session->PictureOptions().arrangement, compose::Arrangement::Auto);
    EXPECT_EQ(session->PictureOptions().filter, compose::Filter::Linear);
    EXPECT_EQ(session->Period(), ChangePeriod::Day);
}

TEST_F(SessionTest, AnUnreadableCatalogueStopsTheStartWithTheReason) {
    ASSERT_TRUE(QDir().mkpath(DataFolder() + QStringLiteral("main.wpi")));  // a folder, not a file
    std::unique_ptr<Session> session = Make();
    const IoResult started = session->Start({});
    EXPECT_FALSE(started.ok);
    EXPECT_FALSE(started.error.isEmpty());
}

// A copy killed while it saved left temporary files; the next start removes them.
TEST_F(SessionTest, AStartRemovesTemporaryFilesLeftByAKilledCopy) {
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    for (const char* name : {".main.wpi.tmp-3f2a", ".Vorkel.bmp.tmp-1b"}) {
        QFile file(DataFolder() + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("parameters.wpi")});
}

// Another program edits parameters.wpi while Vorkel runs and Vorkel then saves a setting of its
// own: the other version is kept beside it and the window is told.
TEST_F(SessionTest, AnOutsideEditOfTheSettingsIsKeptBesideThemAndTold) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    const auto told = Record(*session, &Session::fileChangedOutside);
    const QString path = DataFolder() + QStringLiteral("parameters.wpi");
    ini::IniStore outside(path);
    ASSERT_TRUE(
        outside.WriteString(settings::kSection, QStringLiteral("Hand"), QStringLiteral("1")));
    ASSERT_TRUE(outside.UpdateFile());
    ASSERT_TRUE(session->SetFilter(compose::Filter::Lanczos));
    ASSERT_EQ(told->size(), 1);
    EXPECT_TRUE(told->front().contains(path + QStringLiteral(".outside.bak")))
        << told->front().toStdString();
    EXPECT_EQ(ini::IniStore(path + QStringLiteral(".outside.bak"))
                  .ReadString(settings::kSection, QStringLiteral("Hand")),
              QStringLiteral("1"));
    EXPECT_EQ(SettingOnDisk(QStringLiteral("interpolation")), QStringLiteral("3"));
}

// A settings file the user made read-only is refused with the reason and stays as it was.
TEST_F(SessionTest, AReadOnlySettingsFileIsNotReplaced) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    const QString path = DataFolder() + QStringLiteral("parameters.wpi");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    const IoResult result = session->SetFilter(compose::Filter::Lanczos);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("read-only"))) << result.error.toStdString();
    EXPECT_EQ(SettingOnDisk(QStringLiteral("interpolation")), QStringLiteral("1"));
}

TEST_F(SessionTest, TheFillColourIsStoredAndTold) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    const auto told = Record(*session, &Session::pictureOptionsChanged);
    EXPECT_TRUE(session->SetFillColour(0x808000).ok);
    EXPECT_EQ(session->FillColour(), 0x808000);
    EXPECT_EQ(SettingOnDisk(QStringLiteral("fillcolor")), QStringLiteral("8421376"));
    EXPECT_EQ(told->size(), 1);
}

TEST_F(SessionTest, CameraOrientationIsOnAtFirstAndAChoiceIsStoredAndKeptAtTheNextStart) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    EXPECT_TRUE(session->PictureOptions().cameraOrientation);
    EXPECT_EQ(SettingOnDisk(settings::kCameraOrientation), QStringLiteral("1"));
    const auto told = Record(*session, &Session::pictureOptionsChanged);
    EXPECT_TRUE(session->SetCameraOrientation(false).ok);
    EXPECT_EQ(SettingOnDisk(settings::kCameraOrientation), QStringLiteral("0"));
    EXPECT_EQ(told->size(), 1);
    session.reset();
    std::unique_ptr<Session> again = Make();
    ASSERT_TRUE(again->Start({}).ok);
    EXPECT_FALSE(again->PictureOptions().cameraOrientation);
}

TEST_F(SessionTest, ThePaneUsesNearestForTheCallAndKeepsTheChosenFilter) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    ASSERT_TRUE(session->SetFilter(compose::Filter::Lanczos).ok);
    session->ApplyTurnStep(settings::TurnStep::kRight90);
    const Composition pane = session->ComposeForPane(Picture(), QSize(20, 20), true);
    EXPECT_TRUE(pane.composed);
    EXPECT_EQ(pane.bitmap.width(), 20);
    EXPECT_EQ(session->PictureOptions().filter, compose::Filter::Lanczos);
    EXPECT_EQ(session->PictureOptions().turn, compose::Turn::Right90);  // the pane never turns
    // Fitted, not turned: a 40x20 picture fills the middle rows of a 20x20 pane with red.
    EXPECT_EQ(pane.bitmap.pixel(10, 10) & 0x00FFFFFFu, 0xFF0000u);
    EXPECT_EQ(pane.bitmap.pixel(10, 0) & 0x00FFFFFFu, 0x000000u);  // the fill colour
}

// A pane laid out beyond the screen is composed at the largest composition, in its shape.
TEST_F(SessionTest, ThePaneIsHeldToTheLargestCompositionKeepingItsShape) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    const struct {
        QSize asked;
        QSize composed;
    } cases[] = {
        {{32768, 100}, {16384, 50}},
        {{100, 40000}, {40, 16384}},
        {{70000, 1}, {16384, 1}},
        {{16384, 30}, {16384, 30}},
    };
    for (const auto& c : cases) {
        const Composition pane = session->ComposeForPane(Picture(), c.asked, true);
        EXPECT_EQ(QSize(pane.bitmap.width(), pane.bitmap.height()), c.composed)
            << c.asked.width() << "x" << c.asked.height();
    }
}

TEST_F(SessionTest, AMissingPictureGivesTheFailurePictureAtTheRequestedSize) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    const Composition pane =
        session->ComposeForPane(dir_.filePath(QStringLiteral("gone.jpg")), QSize(30, 10), true);
    EXPECT_FALSE(pane.composed);
    EXPECT_EQ(pane.failure, QStringLiteral("the file is absent"));
    EXPECT_EQ(QSize(pane.bitmap.width(), pane.bitmap.height()), QSize(30, 10));
}

TEST_F(SessionTest, ACatalogueThatDoesNotReadIsSaidAndKeptBeforeAnySave) {
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    const QString path = DataFolder() + QStringLiteral("main.wpi");
    static constexpr char kGarbled[] = "\x01\x02\0\0 not a catalogue";
    const QByteArray garbled(kGarbled, sizeof kGarbled - 1);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbled);
    }
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    ASSERT_EQ(session->StartupNotices().size(), 1);
    EXPECT_TRUE(session->StartupNotices()[0].contains(path + QStringLiteral(".bak")))
        << session->StartupNotices()[0].toStdString();
    ASSERT_TRUE(session->Apply(edits::AddNewCategory{}).saved.ok);
    QFile copy(path + QStringLiteral(".bak"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), garbled);
}

TEST_F(SessionTest, AScheduledChangeSetsTheScreenSizedWallpaperAndTellsTheWindow) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    const QString picture = Picture();
    AddListed(*session, {picture});
    const auto changed = Record(*session, &Session::wallpaperChanged);
    const schedule::ChangeOutcome outcome = session->ChangeWallpaper();
    EXPECT_TRUE(outcome.changed);
    ASSERT_EQ(set_.size(), 1u);
    EXPECT_EQ(set_.front(), QSize(64, 48));
    EXPECT_EQ(*changed, QStringList{picture});
    EXPECT_EQ(session->Candidates(), QStringList{picture});
}

// Two monitors of different sizes: one bitmap of the virtual desktop, each monitor's region a
// composition of its own size (a 40x20 red picture stretched fills each region with red).
TEST_F(SessionTest, AChangeWithTwoMonitorsComposesEachMonitorApart) {
    monitors_ = TwoMonitors();
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    AddListed(*session, {Picture()});
    EXPECT_TRUE(session->ChangeWallpaper().changed);
    ASSERT_EQ(set_.size(), 1u);
    EXPECT_EQ(set_.front(), QSize(96, 48));
    EXPECT_EQ(lastBitmap_.pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(lastBitmap_.pixel(95, 23), 0xFFFF0000u);
    EXPECT_EQ(lastBitmap_.pixel(95, 24), 0xFF000000u);  // below the smaller monitor

    // One monitor left (undocked): the next change is the single screen's composition again.
    monitors_.removeLast();
    EXPECT_TRUE(session->ChangeWallpaper().changed);
    ASSERT_EQ(set_.size(), 2u);
    EXPECT_EQ(set_.back(), QSize(64, 48));
}

TEST_F(SessionTest, AChangeThatCannotSetTheWallpaperSaysWhy) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    AddListed(*session, {Picture()});
    setResult_ = IoResult::Failure(QStringLiteral("no desktop"));
    const auto failed = Record(*session, &Session::changeFailed);
    const auto changed = Record(*session, &Session::wallpaperChanged);
    ASSERT_TRUE(session->IsChangeDue());
    EXPECT_FALSE(session->ChangeWallpaper().changed);
    ASSERT_EQ(failed->size(), 1);
    EXPECT_TRUE(failed->front().contains(QStringLiteral("no desktop")));
    EXPECT_TRUE(changed->isEmpty());
    // Not recorded as a change; the next try waits a pause first (the clock here stands still).
    EXPECT_TRUE(SettingOnDisk(settings::kLastChangeTimeF).isEmpty());
    EXPECT_FALSE(session->IsChangeDue());
}

// A pause stops the scheduled changes only, is stored at once and survives a restart.
TEST_F(SessionTest, APauseStopsScheduledChangesAndOutlivesARestart) {
    {
        std::unique_ptr<Session> session = Make();
        ASSERT_TRUE(session->Start({}).ok);
        AddListed(*session, {Picture()});
        ASSERT_TRUE(session->IsChangeDue());
        std::vector<bool> told;
        QObject::connect(session.get(), &Session::pausedChanged,
                         [&told](bool paused) { told.push_back(paused); });
        ASSERT_TRUE(session->SetPaused(true).ok);
        ASSERT_TRUE(session->SetPaused(true).ok);  // already paused: nothing new to tell
        EXPECT_EQ(told, std::vector<bool>{true});
        EXPECT_EQ(SettingOnDisk(settings::kPaused), QStringLiteral("1"));
        EXPECT_FALSE(session->IsChangeDue());
        // A change asked for still happens.
        EXPECT_TRUE(session->ChangeWallpaper().changed);
    }
    std::unique_ptr<Session> again = Make();
    ASSERT_TRUE(again->Start({}).ok);
    EXPECT_TRUE(again->Paused());
    EXPECT_FALSE(again->IsChangeDue());
    ASSERT_TRUE(again->SetPaused(false).ok);
    EXPECT_EQ(SettingOnDisk(settings::kPaused), QStringLiteral("0"));
    EXPECT_FALSE(again->Paused());
}

// A change composes beside the calling thread (the window's): its events go on meanwhile, and a
// change asked for then (the timer ticking again) is not made a second time.
TEST_F(SessionTest, AChangeComposesBesideTheCallersThreadAndNeverTwiceAtOnce) {
    int argc = 1;
    char name[] = "session-test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    // Large enough that decoding it takes a while.
    const QString large = dir_.filePath(QStringLiteral("large.bmp"));
    ASSERT_TRUE(compose::WriteWallpaperBitmap(imaging::Bitmap32(6000, 4000, 0xFF0000FFu), large));
    AddListed(*session, {large});
    int ticks = 0;
    QStringList nested;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        nested << session->ChangeWallpaper().pictures;
    });
    tick.start(0);
    const schedule::ChangeOutcome outcome = session->ChangeWallpaper();
    tick.stop();
    EXPECT_TRUE(outcome.changed);
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(nested.isEmpty()) << nested.join(u' ').toStdString();
    EXPECT_EQ(set_.size(), 1u);
    EXPECT_EQ(lastBitmap_.pixel(32, 24), 0xFF0000FFu);
}

TEST_F(SessionTest, ANewPeriodIsStoredWithTheChangeTime) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    EXPECT_TRUE(session->SetPeriod(ChangePeriod::FiveMinutes).ok);
    EXPECT_EQ(SettingOnDisk(QStringLiteral("ChangeEvery")), QStringLiteral("3"));
    EXPECT_FALSE(SettingOnDisk(QStringLiteral("LastChangeTimeF")).isEmpty());
    EXPECT_FALSE(session->IsChangeDue());  // just changed: 5 minutes have not passed
}

TEST_F(SessionTest, ArrangementChoicesWriteTheirKeysAndMenuAutoKeepsTheCode) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    ASSERT_TRUE(session->ChooseArrangementItem(compose::Arrangement::TileFromBorder).ok);
    EXPECT_EQ(SettingOnDisk(settings::kArrangement), QStringLiteral("6"));
    EXPECT_EQ(SettingOnDisk(settings::kAutoArrange), QStringLiteral("0"));

    (void)session->SaveSettings();
    ASSERT_TRUE(session->ChooseArrangementItem(compose::Arrangement::Auto).ok);
    EXPECT_EQ(SettingOnDisk(settings::kAutoArrange), QStringLiteral("1"));
    EXPECT_EQ(SettingOnDisk(settings::kArrangement), QStringLiteral("6"));
    EXPECT_EQ(session->PictureOptions().arrangement, compose::Arrangement::TileFromBorder);

    ASSERT_TRUE(session->ChooseArrangementButton(compose::Arrangement::Auto).ok);
    EXPECT_EQ(session->PictureOptions().arrangement, compose::Arrangement::Auto);
    EXPECT_EQ(SettingOnDisk(settings::kArrangement), QStringLiteral("6"));  // only a code is stored
}

TEST_F(SessionTest, FilterSequenceAndAskAreKeptAcrossARestartButTheTurnIsNot) {
    {
        std::unique_ptr<Session> session = Make();
        ASSERT_TRUE(session->Start({}).ok);
        ASSERT_TRUE(session->SetFilter(compose::Filter::Mitchell).ok);
        ASSERT_TRUE(session->ChooseArrangementButton(compose::Arrangement::NoStretch).ok);
        ASSERT_TRUE(session->SetSequence(ChangeSequence::Backward).ok);
        ASSERT_TRUE(session->SetChangeAsk(1).ok);
        session->ApplyTurnStep(settings::TurnStep::kLeft90);
    }
    std::unique_ptr<Session> again = Make();
    ASSERT_TRUE(again->Start({}).ok);
    EXPECT_EQ(again->PictureOptions().filter, compose::Filter::Mitchell);
    EXPECT_EQ(again->PictureOptions().arrangement, compose::Arrangement::NoStretch);
    EXPECT_FALSE(again->PictureOptions().autoArrangement);
    EXPECT_EQ(again->PictureOptions().turn, compose::Turn::None);
    EXPECT_EQ(again->Sequence(), ChangeSequence::Backward);
    EXPECT_TRUE(again->AskBeforeChange());
}

TEST_F(SessionTest, TheScreenCompositionTurnsAndArrangesAndNothingFlowsBack) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    ASSERT_TRUE(session->ChooseArrangementButton(compose::Arrangement::Stretch).ok);
    session->ApplyTurnStep(settings::TurnStep::kRight90);
    const compose::PictureOptions before = session->PictureOptions();
    // A 40x20 picture, left half red and right half blue, turned clockwise and stretched: red
    // ends on top.
    imaging::Bitmap32 halves(40, 20, 0xFFFF0000u);
    for (int y = 0; y < 20; ++y) {
        for (int x = 20; x < 40; ++x) {
            halves.setPixel(x, y, 0xFF0000FFu);
        }
    }
    const QString path = dir_.filePath(QStringLiteral("halves.bmp"));
    ASSERT_TRUE(compose::WriteWallpaperBitmap(halves, path));
    const Composition screen = session->ComposeForScreen(path);
    ASSERT_TRUE(screen.composed);
    EXPECT_EQ(QSize(screen.bitmap.width(), screen.bitmap.height()), QSize(64, 48));
    EXPECT_EQ(screen.bitmap.pixel(32, 2) & 0x00FFFFFFu, 0xFF0000u);
    EXPECT_EQ(screen.bitmap.pixel(32, 45) & 0x00FFFFFFu, 0x0000FFu);
    EXPECT_EQ(session->PictureOptions(), before);
}

// "A different picture on each monitor": the next candidates, one per monitor, in one change;
// the setting is stored and kept at the next start.
TEST_F(SessionTest, ADifferentPictureOnEachMonitorTakesTheNextCandidates) {
    monitors_ = TwoMonitors();
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    EXPECT_EQ(SettingOnDisk(settings::kMonitorPictures), QStringLiteral("0"));
    EXPECT_TRUE(session->SetMonitorPictures(settings::MonitorPictures::kDifferent).ok);
    EXPECT_TRUE(session->SetSequence(ChangeSequence::Forward).ok);
    EXPECT_EQ(SettingOnDisk(settings::kMonitorPictures), QStringLiteral("1"));
    const QString red = Picture();
    const QString blue = Picture(QStringLiteral("blue"), 0xFF0000FFu);
    AddListed(*session, {blue, red});
    // The first change starts after the first candidate (blue): red, then blue again.
    const schedule::ChangeOutcome outcome = session->ChangeWallpaper();
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(outcome.pictures, (QStringList{red, blue}));
    ASSERT_EQ(set_.size(), 1u);
    EXPECT_EQ(lastBitmap_.pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(lastBitmap_.pixel(80, 10), 0xFF0000FFu);
    EXPECT_EQ(SettingOnDisk(settings::kLastFileName), blue);

    std::unique_ptr<Session> again = Make();
    ASSERT_TRUE(again->Start({}).ok);
    EXPECT_EQ(again->Monitors(), settings::MonitorPictures::kDifferent);
    EXPECT_EQ(again->StartupRead().monitorPicturesItem, 1);

    // The same picture on every monitor: one candidate for both.
    EXPECT_TRUE(again->SetMonitorPictures(settings::MonitorPictures::kSame).ok);
    EXPECT_EQ(again->ChangeWallpaper().pictures.size(), 1);
    EXPECT_EQ(lastBitmap_.pixel(10, 10), lastBitmap_.pixel(80, 10));
}

// Applied by hand: with one monitor the screen's composition as given; with two, the picture
// composed for each monitor.
TEST_F(SessionTest, APictureAppliedByHandIsComposedForEveryMonitor) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    const QString red = Picture();
    const imaging::Bitmap32 given(64, 48, 0xFF00FF00u);
    EXPECT_TRUE(session->SetWallpaper(red, given).ok);
    ASSERT_EQ(set_.size(), 1u);
    EXPECT_EQ(lastBitmap_.pixel(10, 10), 0xFF00FF00u);  // one monitor: the composition given

    monitors_ = TwoMonitors();
    EXPECT_TRUE(session->SetWallpaper(red, given).ok);
    ASSERT_EQ(set_.size(), 2u);
    EXPECT_EQ(set_.back(), QSize(96, 48));
    EXPECT_EQ(lastBitmap_.pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(lastBitmap_.pixel(95, 23), 0xFFFF0000u);
}

// The preview on another screen asks for that screen's size; the wallpaper stays at the screen
// size: a composition of another size given for one monitor is composed anew.
TEST_F(SessionTest, AScreenCompositionTakesTheSizeAskedForAndTheWallpaperKeepsTheScreenSize) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    const QString red = Picture();
    const struct {
        QSize asked;
        QSize composed;
    } cases[] = {{QSize(30, 20), QSize(30, 20)},
                 {QSize(100, 40), QSize(100, 40)},
                 {QSize(), QSize(64, 48)},
                 {QSize(0, 20), QSize(64, 48)}};
    for (const auto& c : cases) {
        const Composition composition = session->ComposeForScreen(red, c.asked);
        EXPECT_TRUE(composition.composed);
        EXPECT_EQ(QSize(composition.bitmap.width(), composition.bitmap.height()), c.composed)
            << c.asked.width() << "x" << c.asked.height();
        EXPECT_EQ(session->ScreenCompositionWork(red, c.asked)().bitmap.width(),
                  c.composed.width());
    }

    const Composition other = session->ComposeForScreen(red, QSize(30, 20));
    EXPECT_TRUE(session->SetWallpaper(red, other.bitmap).ok);
    ASSERT_EQ(set_.size(), 1u);
    EXPECT_EQ(set_.back(), QSize(64, 48));
    EXPECT_EQ(lastBitmap_.pixel(32, 24), 0xFFFF0000u);
}

// A monitor plugged in or taken away while Vorkel runs: the last wallpaper's picture is composed
// for the monitors now at once; unchanged monitors or no wallpaper yet do nothing.
TEST_F(SessionTest, AChangedSetOfScreensRecomposesTheLastWallpaperAtOnce) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    monitors_ = TwoMonitors();
    session->ScreensChanged();
    EXPECT_TRUE(set_.empty());  // Vorkel has set no wallpaper yet

    monitors_.clear();
    AddListed(*session, {Picture()});
    EXPECT_TRUE(session->ChangeWallpaper().changed);
    session->ScreensChanged();
    ASSERT_EQ(set_.size(), 1u);  // nothing changed

    monitors_ = TwoMonitors();  // docked
    session->ScreensChanged();
    ASSERT_EQ(set_.size(), 2u);
    EXPECT_EQ(set_.back(), QSize(96, 48));
    EXPECT_EQ(lastBitmap_.pixel(95, 23), 0xFFFF0000u);
    session->ScreensChanged();
    EXPECT_EQ(set_.size(), 2u);

    monitors_.removeLast();  // undocked
    setResult_ = IoResult::Failure(QStringLiteral("no desktop"));
    const auto failed = Record(*session, &Session::changeFailed);
    session->ScreensChanged();
    ASSERT_EQ(set_.size(), 3u);
    EXPECT_EQ(set_.back(), QSize(64, 48));
    EXPECT_EQ(*failed, QStringList{QStringLiteral("no desktop")});
}

TEST_F(SessionTest, SettingAWallpaperByHandGoesToTheDesktopWithItsReason) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    setResult_ = IoResult::Failure(QStringLiteral("the desktop refused"));
    const IoResult set = session->SetWallpaper(Picture(), imaging::Bitmap32(64, 48, 0xFF000000u));
    EXPECT_FALSE(set.ok);
    EXPECT_EQ(set.error, QStringLiteral("the desktop refused"));
    EXPECT_EQ(set_.size(), 1u);
    EXPECT_TRUE(
        SettingOnDisk(settings::kLastChangeTimeF).isEmpty());  // the schedule keeps its count
}

}  // namespace
}  // namespace vorkel::app
