// What each monitor shows, and the changes asked for from outside the window: a picture by its
// path, the step back, a change on one monitor, the next change time, the command after a change
// and the remote control that carries the bus's commands out.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include "core/app/remote_control.h"
#include "core/app/session.h"
#include "session_fixture.h"
#include "support/wait_until.h"

namespace vorkel::app {
namespace {

using desktop::testing::WaitUntil;

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kGreen = 0xFF00FF00u;

class ShownTest : public SessionTest {
  protected:
    // An application for the event loop (the command after a change runs beside it).
    int argc_ = 1;
    char name_[12] = "shown-test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_{argc_, argv_};
};

TEST_F(ShownTest, WhatShowsFollowsEachWallpaperAndTheLastChangeAfterARestart) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    const QString wallpaperFile = DataFolder() + QStringLiteral("Vorkel.bmp");
    EXPECT_EQ(session->ShownNow(),
              (QList<Showing>{{QStringLiteral("screen"), QString(), wallpaperFile}}));
    const QString red = Picture();
    const QString blue = Picture(QStringLiteral("blue"), kBlue);
    AddListed(*session, {red});
    const auto shown = Record(*session, &Session::shownChanged);
    ASSERT_TRUE(session->ChangeWallpaper().changed);
    EXPECT_EQ(session->ShownNow().front().picture, red);
    ASSERT_TRUE(session->ApplyPicture(blue).ok);
    EXPECT_EQ(session->ShownNow().front().picture, blue);
    EXPECT_EQ(shown->size(), 2);
    EXPECT_EQ(session->CategoryOf(red), session->CategoryNames().front());
    EXPECT_EQ(session->CategoryOf(blue), QString());  // outside the catalogue

    // Two monitors, a picture each: each is told with its own.
    monitors_ = TwoMonitors();
    ASSERT_TRUE(session->SetMonitorPictures(settings::MonitorPictures::kDifferent).ok);
    ASSERT_TRUE(session->SetSequence(ChangeSequence::Forward).ok);
    AddListed(*session, {blue});
    ASSERT_TRUE(session->ChangeWallpaper().changed);
    const QList<Showing> two = session->ShownNow();
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].monitor, QStringLiteral("A"));
    EXPECT_EQ(two[1].monitor, QStringLiteral("B"));
    EXPECT_NE(two[0].picture, two[1].picture);

    // A new run has shown nothing yet: the picture of the last change stands for every monitor.
    std::unique_ptr<Session> again = Make();
    ASSERT_TRUE(again->Start({}).ok);
    const QString last = SettingOnDisk(settings::kLastFileName);
    for (const Showing& monitor : again->ShownNow()) {
        EXPECT_EQ(monitor.picture, last) << monitor.monitor.toStdString();
    }
}

TEST_F(ShownTest, APictureByItsPathIsShownAndOneThatDoesNotLoadChangesNothing) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    ASSERT_TRUE(session->ApplyPicture(Picture(QStringLiteral("green"), kGreen)).ok);
    ASSERT_EQ(set_.size(), 1u);
    EXPECT_EQ(set_.back(), QSize(64, 48));
    EXPECT_EQ(lastBitmap_.pixel(32, 24), kGreen);

    const QString damaged = dir_.filePath(QStringLiteral("damaged.jpg"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8\xFF\xE0 not a picture after all");
    file.close();
    const IoResult refused = session->ApplyPicture(damaged);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(damaged)) << refused.error.toStdString();
    EXPECT_EQ(set_.size(), 1u);
    EXPECT_EQ(session->ShownNow().front().picture, dir_.filePath(QStringLiteral("green.bmp")));

    // The desktop's refusal is the refusal.
    setResult_ = IoResult::Failure(QStringLiteral("the desktop said no"));
    EXPECT_EQ(session->ApplyPicture(Picture()).error, QStringLiteral("the desktop said no"));
    EXPECT_EQ(session->ShownNow().front().picture, dir_.filePath(QStringLiteral("green.bmp")));
}

TEST_F(ShownTest, PreviousStepsBackThroughTheWallpapersOfThisRun) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    EXPECT_FALSE(session->ShowPrevious().ok);  // nothing shown before
    ASSERT_TRUE(session->ApplyPicture(Picture()).ok);
    EXPECT_FALSE(session->ShowPrevious().ok);  // one wallpaper, none before it
    ASSERT_TRUE(session->ApplyPicture(Picture(QStringLiteral("blue"), kBlue)).ok);
    ASSERT_TRUE(session->ApplyPicture(Picture(QStringLiteral("green"), kGreen)).ok);

    ASSERT_TRUE(session->ShowPrevious().ok);
    EXPECT_EQ(lastBitmap_.pixel(32, 24), kBlue);
    ASSERT_TRUE(session->ShowPrevious().ok);
    EXPECT_EQ(lastBitmap_.pixel(32, 24), kRed);
    const IoResult none = session->ShowPrevious();
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(none.error.isEmpty());
    EXPECT_EQ(lastBitmap_.pixel(32, 24), kRed);
}

// With two monitors a change or a step back may touch one of them: the other keeps its picture.
TEST_F(ShownTest, AChangeOrAStepBackOnOneMonitorKeepsTheOther) {
    monitors_ = TwoMonitors();
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    ASSERT_TRUE(session->SetSequence(ChangeSequence::Forward).ok);
    const QString red = Picture();
    const QString blue = Picture(QStringLiteral("blue"), kBlue);
    const QString green = Picture(QStringLiteral("green"), kGreen);
    AddListed(*session, {red, blue, green});
    ASSERT_TRUE(session->ChangeWallpaper().changed);  // the same picture on both: blue
    EXPECT_EQ(lastBitmap_.pixel(10, 10), kBlue);
    EXPECT_EQ(lastBitmap_.pixel(80, 10), kBlue);

    const schedule::ChangeOutcome onB = session->ChangeWallpaper(QStringLiteral("B"));
    ASSERT_TRUE(onB.changed);
    EXPECT_EQ(onB.pictures, QStringList{green});
    EXPECT_EQ(lastBitmap_.pixel(10, 10), kBlue);
    EXPECT_EQ(lastBitmap_.pixel(80, 10), kGreen);
    EXPECT_EQ(session->ShownNow()[1].picture, green);

    const std::size_t sets = set_.size();
    EXPECT_FALSE(session->ChangeWallpaper(QStringLiteral("no such monitor")).changed);
    EXPECT_EQ(set_.size(), sets);

    ASSERT_TRUE(session->ChangeWallpaper(QStringLiteral("A")).changed);  // red on A
    EXPECT_EQ(lastBitmap_.pixel(10, 10), kRed);
    EXPECT_EQ(lastBitmap_.pixel(80, 10), kGreen);
    // Each monitor walks its own history, the whole desktop's changes in it too.
    ASSERT_TRUE(session->ShowPrevious(QStringLiteral("B")).ok);  // B before green: blue
    EXPECT_EQ(lastBitmap_.pixel(10, 10), kRed);
    EXPECT_EQ(lastBitmap_.pixel(80, 10), kBlue);
    ASSERT_TRUE(session->ShowPrevious(QStringLiteral("A")).ok);  // A before red: blue
    EXPECT_EQ(lastBitmap_.pixel(10, 10), kBlue);
    EXPECT_FALSE(session->ShowPrevious(QStringLiteral("A")).ok);  // nothing earlier
    const std::optional<IoResult> forward = session->StepForward(QStringLiteral("A"));
    ASSERT_TRUE(forward.has_value() && forward->ok);
    EXPECT_EQ(lastBitmap_.pixel(10, 10), kRed);
    EXPECT_EQ(lastBitmap_.pixel(80, 10), kBlue);
}

// Steps back and forward as a browser's: forward again after going back; a new change after
// going back drops what lay ahead; the steps themselves are not recorded; the history outlives
// a restart, so the first step back after it brings the picture shown before.
TEST_F(ShownTest, TheHistoryWalksBackAndForwardAndOutlivesARestart) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    const QString red = Picture();
    const QString blue = Picture(QStringLiteral("blue"), kBlue);
    const QString green = Picture(QStringLiteral("green"), kGreen);
    for (const QString& picture : {red, blue, green}) {
        ASSERT_TRUE(session->ApplyPicture(picture).ok);
    }
    EXPECT_FALSE(session->StepForward().has_value());  // at the newest: a change draws anew
    ASSERT_TRUE(session->ShowPrevious().ok);
    ASSERT_TRUE(session->ShowPrevious().ok);
    EXPECT_EQ(lastBitmap_.pixel(32, 24), kRed);
    ASSERT_TRUE(session->StepForward().value_or(IoResult::Failure({})).ok);
    EXPECT_EQ(lastBitmap_.pixel(32, 24), kBlue);

    // Restarted: blue was shown last (a step), green before it was recorded last.
    std::unique_ptr<Session> again = Make();
    ASSERT_TRUE(again->Start({}).ok);
    EXPECT_TRUE(again->StartupNotices().isEmpty());
    ASSERT_TRUE(again->ShowPrevious().ok);
    EXPECT_EQ(lastBitmap_.pixel(32, 24), kBlue);

    // A new picture after going back: the walk ends there.
    ASSERT_TRUE(again->ApplyPicture(Picture(QStringLiteral("white"), 0xFFFFFFFFu)).ok);
    EXPECT_FALSE(again->StepForward().has_value());
    ASSERT_TRUE(again->ShowPrevious().ok);
    EXPECT_EQ(lastBitmap_.pixel(32, 24), kBlue);
}

// "Random" shows every picture once before any comes again, and a restart goes on with the round.
TEST_F(ShownTest, RandomGoesThroughEveryPictureOnceARoundAcrossARestart) {
    QStringList pictures;
    for (const char* name : {"p0", "p1", "p2", "p3"}) {
        pictures << Picture(QLatin1String(name), kRed);
    }
    QStringList shown;
    {
        std::unique_ptr<Session> session = Make();
        ASSERT_TRUE(session->Start({}).ok);
        ASSERT_EQ(session->Sequence(), ChangeSequence::Random);
        AddListed(*session, pictures);
        for (int change = 0; change < 2; ++change) {
            shown << session->ChangeWallpaper().picture;
        }
    }
    EXPECT_TRUE(QFile::exists(DataFolder() + QStringLiteral("round.bin")));
    std::unique_ptr<Session> again = Make();
    ASSERT_TRUE(again->Start({}).ok);
    for (int change = 0; change < 2; ++change) {
        shown << again->ChangeWallpaper().picture;
    }
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()),
              QSet<QString>(pictures.begin(), pictures.end()));
}

TEST_F(ShownTest, ADamagedHistoryIsSetAsideAndTheStartGoesOn) {
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    QFile file(DataFolder() + QStringLiteral("history.tsv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a history\n");
    file.close();
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    ASSERT_EQ(session->StartupNotices().size(), 1);
    EXPECT_TRUE(session->StartupNotices().front().contains(QStringLiteral("history.tsv")));
    EXPECT_TRUE(QFile::exists(DataFolder() + QStringLiteral("history.tsv.bak")));
    ASSERT_TRUE(session->ApplyPicture(Picture()).ok);  // recorded in a new history
    ASSERT_TRUE(session->ApplyPicture(Picture(QStringLiteral("blue"), kBlue)).ok);
    ASSERT_TRUE(session->ShowPrevious().ok);
    EXPECT_EQ(lastBitmap_.pixel(32, 24), kRed);
}

TEST_F(ShownTest, TheNextChangeFollowsThePeriodAndThereIsNoneWhilePaused) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    const QDateTime now = FixedClock().Now();
    ASSERT_TRUE(session->SetPeriod(ChangePeriod::Hour).ok);  // the count starts now
    EXPECT_EQ(session->NextChange(), now.addSecs(3600 - 2));
    ASSERT_TRUE(session->SetPaused(true).ok);
    EXPECT_EQ(session->NextChange(), std::nullopt);
    ASSERT_TRUE(session->SetPaused(false).ok);
    ASSERT_TRUE(session->SetPeriod(ChangePeriod::Never).ok);
    EXPECT_EQ(session->NextChange(), std::nullopt);
}

TEST_F(ShownTest, TheCommandAfterAChangeGetsThePictureTheFileAndTheMonitor) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    const QString out = dir_.filePath(QStringLiteral("got.txt"));
    // The picture's name has a blank and a quote: it stays one argument, and no shell sees it.
    const QString picture = Picture(QStringLiteral("it's red"));
    ASSERT_TRUE(session
                    ->SetChangeCommand(QStringLiteral("/bin/sh -c 'printf \"%s|%s|%s\" \"$1\" "
                                                      "\"$2\" \"$3\" > \"$0\"' ") +
                                       out + QStringLiteral(" %f %w %m"))
                    .ok);
    EXPECT_TRUE(SettingOnDisk(settings::kChangeCommand).startsWith(QStringLiteral("/bin/sh")));
    ASSERT_TRUE(session->ApplyPicture(picture).ok);
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(out) && QFileInfo(out).size() > 0; }));
    QFile got(out);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(got.readAll()),
              picture + QStringLiteral("|") + DataFolder() + QStringLiteral("Vorkel.bmp|screen"));

    // The same picture again: nothing new shows, nothing runs.
    ASSERT_TRUE(QFile::remove(out));
    ASSERT_TRUE(session->ApplyPicture(picture).ok);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_FALSE(QFile::exists(out));

    // A command that is not there is told with its reason.
    const auto failed = Record(*session, &Session::changeCommandFailed);
    ASSERT_TRUE(session->SetChangeCommand(QStringLiteral("/no/such/program %f")).ok);
    ASSERT_TRUE(session->ApplyPicture(Picture(QStringLiteral("blue"), kBlue)).ok);
    ASSERT_TRUE(WaitUntil([&] { return !failed->isEmpty(); }));
    EXPECT_TRUE(failed->front().contains(QStringLiteral("/no/such/program")))
        << failed->front().toStdString();

    // A line break cannot be stored: refused, the command as it was.
    EXPECT_FALSE(session->SetChangeCommand(QStringLiteral("a\nb")).ok);
    EXPECT_EQ(session->ChangeCommand(), QStringLiteral("/no/such/program %f"));
}

// The remote control carries the bus's commands out on the session and says why one is refused.
TEST_F(ShownTest, TheRemoteControlCarriesCommandsOutAndSaysWhyOneIsRefused) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    RemoteControl remote(*session, QDBusConnection(QStringLiteral("no bus in tests")));
    QList<bool> working;
    QObject::connect(&remote, &RemoteControl::working, [&](bool on) { working << on; });

    const IoResult nothing = remote.Next({});
    EXPECT_EQ(nothing.error, NothingToSwitchToSentence());
    EXPECT_EQ(working, (QList<bool>{true, false}));

    const QString red = Picture();
    AddListed(*session, {red});
    ASSERT_TRUE(remote.Next({}).ok);
    ASSERT_TRUE(remote.Pause().ok);
    control::StatusReport status = remote.Status();
    EXPECT_EQ(status.picture, red);
    EXPECT_EQ(status.category, session->CategoryNames().front());
    EXPECT_TRUE(status.paused);
    EXPECT_EQ(status.nextChange, std::nullopt);
    EXPECT_EQ(status.monitors, (QList<control::MonitorShowing>{{QStringLiteral("screen"), red}}));
    EXPECT_EQ(remote.WallpaperFile(QStringLiteral("screen")),
              DataFolder() + QStringLiteral("Vorkel.bmp"));
    ASSERT_TRUE(remote.Resume().ok);
    EXPECT_TRUE(remote.Status().nextChange.has_value());  // "Day", counted from the change

    ASSERT_TRUE(QFile::remove(red));
    const IoResult gone = remote.Next({});
    EXPECT_FALSE(gone.ok);
    EXPECT_TRUE(gone.error.contains(red)) << gone.error.toStdString();

    // Quit answers first; the program is told to end afterwards.
    int quits = 0;
    QObject::connect(&remote, &RemoteControl::quitAsked, [&] { ++quits; });
    EXPECT_TRUE(remote.Quit().ok);
    EXPECT_EQ(quits, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(quits, 1);
}

// "Never show this picture": the showing picture left out gives way to another, is passed over
// by every later change, outlives a restart and comes back when shown again; with every picture
// left out a change says so and the wallpaper stays.
TEST_F(ShownTest, AnExcludedPictureIsNeverShownAgainUntilShownAgain) {
    std::unique_ptr<Session> session = Make();
    ASSERT_TRUE(session->Start({}).ok);
    RemoteControl remote(*session, QDBusConnection(QStringLiteral("no bus in tests")));
    EXPECT_FALSE(remote.ExcludeCurrent().ok);  // nothing of Vorkel's showing yet
    const QString red = Picture();
    const QString blue = Picture(QStringLiteral("blue"), kBlue);
    AddListed(*session, {red, blue});
    ASSERT_TRUE(remote.Next({}).ok);
    const QString first = session->ShownNow().front().picture;
    const QString other = first == red ? blue : red;
    const auto told = Record(*session, &Session::exclusionsChanged);

    ASSERT_TRUE(remote.ExcludeCurrent().ok);
    EXPECT_TRUE(session->IsExcluded(first));
    EXPECT_EQ(told->size(), 1);
    EXPECT_EQ(session->ShownNow().front().picture, other);  // gave way at once
    for (int change = 0; change < 3; ++change) {
        ASSERT_TRUE(session->ChangeWallpaper().changed);
        EXPECT_EQ(session->ShownNow().front().picture, other);
    }

    std::unique_ptr<Session> again = Make();
    ASSERT_TRUE(again->Start({}).ok);
    EXPECT_TRUE(again->IsExcluded(first));
    ASSERT_TRUE(again->SetExcluded(other, true).ok);
    const std::size_t sets = set_.size();
    const schedule::ChangeOutcome none = again->ChangeWallpaper();
    EXPECT_FALSE(none.changed);
    EXPECT_TRUE(none.allExcluded);
    EXPECT_EQ(set_.size(), sets);
    RemoteControl remoteAgain(*again, QDBusConnection(QStringLiteral("no bus in tests")));
    EXPECT_EQ(remoteAgain.Next({}).error, AllExcludedSentence());

    // The history steps over pictures never to show: nothing earlier is left to show.
    EXPECT_FALSE(again->ShowPrevious().ok);

    ASSERT_TRUE(again->SetExcluded(first, false).ok);
    EXPECT_FALSE(again->IsExcluded(first));
    ASSERT_TRUE(again->ChangeWallpaper().changed);
    EXPECT_EQ(again->ShownNow().front().picture, first);
}

// Run at log-on starts the launcher that started this program, when it names a real program.
TEST_F(ShownTest, RunAtLogOnStartsTheLauncherThatStartedThisProgram) {
    const QString launcher = dir_.filePath(QStringLiteral("vorkel"));
    QFile file(launcher);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray before = qgetenv("VORKEL_LAUNCHER");
    const struct {
        QString value;
        bool executable;
        QString expected;
    } cases[] = {
        {launcher, true, launcher},
        {launcher, false, QCoreApplication::applicationFilePath()},
        {QStringLiteral("vorkel"), true, QCoreApplication::applicationFilePath()},  // relative
        {QString(), true, QCoreApplication::applicationFilePath()},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(file.setPermissions(c.executable ? QFile::ReadOwner | QFile::ExeOwner
                                                     : QFile::ReadOwner));
        qputenv("VORKEL_LAUNCHER", c.value.toLocal8Bit());
        EXPECT_EQ(ProgramToStart(), c.expected) << c.value.toStdString();
    }
    qputenv("VORKEL_LAUNCHER", before);
}

}  // namespace
}  // namespace vorkel::app
