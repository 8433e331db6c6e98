// The session behind the bus door: commands from another connection of a private session bus,
// and the portal's global shortcuts, carried out by a real session.
#include <QCoreApplication>
#include <QDBusObjectPath>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "core/app/remote_control.h"
#include "core/control/bus_client.h"
#include "fake_portal.h"
#include "session_fixture.h"
#include "support/private_bus.h"
#include "support/qt_application.h"
#include "support/wait_until.h"

namespace vorkel::app {
namespace {

const auto* const gApp =
    ::testing::AddGlobalTestEnvironment(new desktop::testing::QtApplicationEnvironment);

using desktop::testing::WaitUntil;

// A command line's command sent from a thread of its own (the client blocks while the session,
// on this thread, answers).
control::ClientOutcome Send(const QString& address, const control::RemoteCommand& command) {
    control::ClientOutcome outcome;
    std::atomic<bool> done = false;
    std::thread client([&] {
        const QDBusConnection bus =
            QDBusConnection::connectToBus(address, QStringLiteral("command line"));
        outcome = control::SendCommand(bus, command);
        QDBusConnection::disconnectFromBus(QStringLiteral("command line"));
        done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }));
    client.join();
    return outcome;
}

class RemoteControlBusTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        QString why;
        ASSERT_TRUE(bus_.start(&why)) << why.toStdString();
        portal_ = std::make_unique<control::testing::FakePortal>(bus_.address());
        ASSERT_TRUE(portal_->Start());
        session_ = Make();
        ASSERT_TRUE(session_->Start({}).ok);
        remote_ = std::make_unique<RemoteControl>(*session_, bus_.connection());
        QObject::connect(remote_.get(), &RemoteControl::shortcutRefused,
                         [this](const QString& reason) { refused_ << reason; });
        ASSERT_TRUE(remote_->Start().ok);
    }
    void TearDown() override {
        remote_.reset();
        session_.reset();
        portal_.reset();
    }

    desktop::testing::PrivateBus bus_;
    std::unique_ptr<control::testing::FakePortal> portal_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<RemoteControl> remote_;
    QStringList refused_;
};

TEST_F(RemoteControlBusTest, CommandsFromTheBusChangeWhatTheSessionShows) {
    const QString red = Picture();
    const QString blue = Picture(QStringLiteral("blue"), 0xFF0000FFu);
    AddListed(*session_, {red});

    control::ClientOutcome next = Send(bus_.address(), {control::Verb::kNext, {}, {}});
    EXPECT_EQ(next.code, control::kDone) << next.message.toStdString();
    EXPECT_EQ(session_->ShownNow().front().picture, red);

    control::ClientOutcome set = Send(bus_.address(), {control::Verb::kSet, {}, blue});
    EXPECT_EQ(set.code, control::kDone) << set.message.toStdString();
    EXPECT_EQ(lastBitmap_.pixel(32, 24), 0xFF0000FFu);

    EXPECT_EQ(Send(bus_.address(), {control::Verb::kPause, {}, {}}).code, control::kDone);
    EXPECT_TRUE(session_->Paused());
    const control::ClientOutcome status = Send(bus_.address(), {control::Verb::kStatus, {}, {}});
    EXPECT_EQ(status.code, control::kDone);
    EXPECT_TRUE(status.output.contains("\"paused\":true")) << status.output.toStdString();
    EXPECT_TRUE(status.output.contains(blue.toUtf8())) << status.output.toStdString();

    // A refusal reaches the caller with the session's reason.
    const control::ClientOutcome back = Send(bus_.address(), {control::Verb::kPrevious, {}, {}});
    EXPECT_EQ(back.code, control::kDone) << back.message.toStdString();
    const control::ClientOutcome none = Send(bus_.address(), {control::Verb::kPrevious, {}, {}});
    EXPECT_EQ(none.code, control::kRefused);
    EXPECT_FALSE(none.message.isEmpty());
}

TEST_F(RemoteControlBusTest, TheDesktopsShortcutsChangePauseAndGoBack) {
    ASSERT_TRUE(WaitUntil([this] { return !portal_->boundSession.isEmpty(); }));
    const QVariant session = QVariant::fromValue(QDBusObjectPath(portal_->boundSession));
    const QString red = Picture();
    AddListed(*session_, {red});

    portal_->EmitActivated(session, QStringLiteral("next"));
    ASSERT_TRUE(WaitUntil([this] { return !set_.empty(); }));
    EXPECT_EQ(session_->ShownNow().front().picture, red);

    portal_->EmitActivated(session, QStringLiteral("pause"));
    ASSERT_TRUE(WaitUntil([this] { return session_->Paused(); }));
    portal_->EmitActivated(session, QStringLiteral("pause"));
    ASSERT_TRUE(WaitUntil([this] { return !session_->Paused(); }));

    // Nothing to go back to: said, not thrown away.
    portal_->EmitActivated(session, QStringLiteral("previous"));
    ASSERT_TRUE(WaitUntil([this] { return !refused_.isEmpty(); }));
}

}  // namespace
}  // namespace vorkel::app
