/*
 * Checks the command-line side of the bus service: VorkelRuns and WaitUntilVorkelRuns against a
 * private session bus, and SendCommand against the BusFixture's BusService for a FakeRemote. Each
 * outcome carries a code (kDone, kRefused or kNotRunning), a message and printed output. The tests
 * also compare the calls the FakeRemote records, one string of the form Name(argument) per call.
 */
#include "core/control/bus_client.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

#include "bus_fixture.h"
#include "support/private_bus.h"

namespace vorkel::control::testing {
namespace {

class BusClientTest : public BusFixture {
  protected:
    // SendCommand blocks until its reply comes, and the service answers from this thread's event
    // loop, so the command runs on another thread while that loop turns.
    ClientOutcome Send(const RemoteCommand& command) {
        const QDBusConnection client = Client();
        return OffTheMainThread([&] { return SendCommand(client, command); });
    }
};

// With no BusService on the bus, every verb, status included, ends as kNotRunning with the same
// message and no output.
TEST(BusClientAlone, WithoutARunningCopyEveryCommandSaysSo) {
    desktop::testing::PrivateBus bus;
    QString why;
    ASSERT_TRUE(bus.start(&why)) << why.toStdString();
    EXPECT_FALSE(VorkelRuns(bus.connection()));
    for (const Verb verb : {Verb::kStatus, Verb::kQuit, Verb::kNext, Verb::kTogglePause}) {
        const ClientOutcome outcome = SendCommand(bus.connection(), {verb, {}, {}});
        EXPECT_EQ(outcome.code, kNotRunning);
        EXPECT_EQ(outcome.message, QStringLiteral("Vorkel is not running"));
        EXPECT_TRUE(outcome.output.isEmpty());
    }
}

TEST(BusClientAlone, WaitsForACopyThatTakesTheNameLater) {
    desktop::testing::PrivateBus bus;
    QString why;
    ASSERT_TRUE(bus.start(&why)) << why.toStdString();
    // With no copy on the bus, a wait of 50 ms gives up and returns false.
    EXPECT_FALSE(WaitUntilVorkelRuns(bus.connection(), 50));

    FakeRemote remote;
    {
        // The copy has a named connection of its own, removed after the copy is destroyed at the
        // end of this block.
        BusService copy(remote, QDBusConnection::connectToBus(
                                    bus.address(), QStringLiteral("vorkel-starting-copy")));
        // Takes the name once the wait below runs.
        QTimer::singleShot(0, [&] { ASSERT_TRUE(copy.Start()); });
        // This can return true only if the wait turns the event loop, since the zero-delay timer
        // that starts the copy fires only then.
        EXPECT_TRUE(WaitUntilVorkelRuns(bus.connection(), 10000));
        EXPECT_TRUE(VorkelRuns(bus.connection()));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("vorkel-starting-copy"));
}

TEST_F(BusClientTest, EachCommandReachesTheRunningCopy) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("lake.jpg"));
    // SetPicture needs an existing file, so an empty one is made first.
    ASSERT_TRUE(QFile(picture).open(QIODevice::WriteOnly));
    EXPECT_TRUE(VorkelRuns(Client()));
    const QList<RemoteCommand> commands = {
        {Verb::kNext, QStringLiteral("HDMI-1"), {}},
        {Verb::kPrevious, {}, {}},
        {Verb::kPause, {}, {}},
        {Verb::kResume, {}, {}},
        {Verb::kSet, {}, picture},
        {Verb::kExcludeCurrent, {}, {}},
        {Verb::kQuit, {}, {}},
    };
    for (const RemoteCommand& command : commands) {
        const ClientOutcome outcome = Send(command);
        EXPECT_EQ(outcome.code, kDone) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.isEmpty());
        EXPECT_TRUE(outcome.output.isEmpty());
    }
    EXPECT_EQ(remote_.calls,
              (QStringList{QStringLiteral("Next(HDMI-1)"), QStringLiteral("Previous()"),
                           QStringLiteral("Pause()"), QStringLiteral("Resume()"),
                           QStringLiteral("SetPicture(") + picture + u')',
                           QStringLiteral("ExcludeCurrent()"), QStringLiteral("Quit()")}));
}

// TogglePause reads the paused state and then sends Pause or Resume; the read itself is not
// recorded among the calls.
TEST_F(BusClientTest, TogglePauseAsksThePausedStateFirst) {
    remote_.status.paused = false;
    EXPECT_EQ(Send({Verb::kTogglePause, {}, {}}).code, kDone);
    remote_.status.paused = true;
    EXPECT_EQ(Send({Verb::kTogglePause, {}, {}}).code, kDone);
    EXPECT_EQ(remote_.calls, (QStringList{QStringLiteral("Pause()"), QStringLiteral("Resume()")}));
}

TEST_F(BusClientTest, ARefusalIsExitCodeOneWithTheReason) {
    struct Case {
        RemoteCommand command;
        QString refusal;  // the Remote's, or none: the service refuses
        QString message;
    };
    const QList<Case> cases = {
        {{Verb::kNext, {}, {}},
         QStringLiteral("The category Alps has no pictures"),
         QStringLiteral("The category Alps has no pictures")},
        {{Verb::kNext, QStringLiteral("VGA-9"), {}},
         {},
         QStringLiteral("No monitor named VGA-9 (monitors: DP-1, HDMI-1)")},
        {{Verb::kSet, {}, QStringLiteral("/no/such/picture.jpg")},
         {},
         QStringLiteral("/no/such/picture.jpg: No such file or directory")},
    };
    for (const Case& c : cases) {
        // An empty refusal means the Remote accepts; the second and third cases are refused by the
        // service before the Remote, which is why only the first Next() is recorded.
        remote_.refusal = c.refusal.isEmpty() ? IoResult::Success() : IoResult::Failure(c.refusal);
        const ClientOutcome outcome = Send(c.command);
        EXPECT_EQ(outcome.code, kRefused);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_TRUE(outcome.output.isEmpty());
    }
    EXPECT_EQ(remote_.calls, QStringList{QStringLiteral("Next()")});
}

TEST_F(BusClientTest, StatusPrintsTheRunningCopysStatusAsJson) {
    // QTimeZone(3600) is a fixed offset of one hour, printed as +01:00.
    remote_.status.nextChange = QDateTime(QDate(2026, 12, 13), QTime(21, 5), QTimeZone(3600));
    ClientOutcome outcome = Send({Verb::kStatus, {}, {}});
    EXPECT_EQ(outcome.code, kDone);
    EXPECT_TRUE(outcome.message.isEmpty());
    // One line of JSON with its keys in alphabetical order, ended by a newline.
    EXPECT_EQ(outcome.output.toStdString(),
              R"({"category":"Alps","monitors":[{"name":"DP-1","picture":"/pictures/a.jpg"},)"
              R"({"name":"HDMI-1","picture":"/pictures/b.png"}],)"
              R"("nextChange":"2026-12-13T21:05:00+01:00","paused":false,)"
              R"("picture":"/pictures/a.jpg"})"
              "\n");

    // An empty status prints nextChange as null with empty strings and arrays; status never calls
    // a Remote method.
    remote_.status = {};
    remote_.status.paused = true;
    outcome = Send({Verb::kStatus, {}, {}});
    EXPECT_EQ(outcome.output.toStdString(),
              R"({"category":"","monitors":[],"nextChange":null,"paused":true,"picture":""})"
              "\n");
    EXPECT_TRUE(remote_.calls.isEmpty());
}

}  // namespace
}  // namespace vorkel::control::testing
