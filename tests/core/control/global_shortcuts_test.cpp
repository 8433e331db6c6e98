#include "core/control/global_shortcuts.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QMetaEnum>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "../ini/qstring_printer.h"
#include "fake_portal.h"
#include "support/private_bus.h"
#include "support/wait_until.h"

namespace vorkel::control::testing {
namespace {

using Shortcut = GlobalShortcuts::Shortcut;
using SessionHandle = FakePortal::SessionHandle;

using desktop::testing::WaitUntil;

QVariant ObjectPath(const QString& path) {
    return QVariant::fromValue(QDBusObjectPath(path));
}

// A private bus, the fake portal on it (once started) and GlobalShortcuts on another connection,
// its signals written down in the order they came.
class GlobalShortcutsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bus_ = std::make_unique<desktop::testing::PrivateBus>();
        QString why;
        ASSERT_TRUE(bus_->start(&why)) << why.toStdString();
    }
    void TearDown() override {
        shortcuts_.reset();
        portal_.reset();
        bus_.reset();
    }

    // A fresh portal answering as `behaviour` (none on the bus unless `withPortal`) and fresh
    // shortcuts, started; returns once they have said bound or unavailable.
    void Begin(const FakePortal::Behaviour& behaviour, bool withPortal = true) {
        shortcuts_.reset();
        portal_.reset();
        outcomes_.clear();
        portal_ = std::make_unique<FakePortal>(bus_->address());
        portal_->behaviour = behaviour;
        if (withPortal) {
            ASSERT_TRUE(portal_->Start());
        }
        shortcuts_ = std::make_unique<GlobalShortcuts>(bus_->connection());
        QObject::connect(shortcuts_.get(), &GlobalShortcuts::bound,
                         [this] { outcomes_ << QStringLiteral("bound"); });
        QObject::connect(shortcuts_.get(), &GlobalShortcuts::unavailable,
                         [this](const QString& reason) { outcomes_ << u"unavailable: " + reason; });
        QObject::connect(shortcuts_.get(), &GlobalShortcuts::activated, [this](Shortcut which) {
            outcomes_ << QStringLiteral("activated %1")
                             .arg(QLatin1String(QMetaEnum::fromType<Shortcut>().valueToKey(
                                 static_cast<int>(which))));
        });
        shortcuts_->Start();
        ASSERT_TRUE(WaitUntil([this] { return !outcomes_.isEmpty(); }));
    }

    std::unique_ptr<desktop::testing::PrivateBus> bus_;
    std::unique_ptr<FakePortal> portal_;
    std::unique_ptr<GlobalShortcuts> shortcuts_;
    QStringList outcomes_;
};

TEST_F(GlobalShortcutsTest, BindsTheThreeShortcutsInASessionOfItsOwn) {
    struct Case {
        const char* name;
        bool registry;
        SessionHandle sessionHandle;
    };
    const QList<Case> cases = {
        {"registry, handle as s", true, SessionHandle::kString},
        {"registry, handle as o", true, SessionHandle::kObjectPath},
        {"no registry", false, SessionHandle::kString},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePortal::Behaviour behaviour;
        behaviour.registry = c.registry;
        behaviour.sessionHandle = c.sessionHandle;
        Begin(behaviour);
        EXPECT_EQ(outcomes_, QStringList{QStringLiteral("bound")});
        EXPECT_TRUE(shortcuts_->Bound());

        // The app id comes before any other portal call.
        QStringList calls = {QStringLiteral("Get(version)"), QStringLiteral("CreateSession"),
                             QStringLiteral("BindShortcuts")};
        if (c.registry) {
            calls.prepend(QStringLiteral("Register(vorkel)"));
        }
        EXPECT_EQ(portal_->calls, calls);
        EXPECT_FALSE(portal_->session.isEmpty());
        EXPECT_EQ(portal_->boundSession, portal_->session);
        const PortalShortcuts offered = {
            {QStringLiteral("next"), {{QStringLiteral("description"), "Next wallpaper"}}},
            {QStringLiteral("previous"), {{QStringLiteral("description"), "Previous wallpaper"}}},
            {QStringLiteral("pause"), {{QStringLiteral("description"), "Pause changes"}}},
        };
        EXPECT_EQ(portal_->boundShortcuts, offered);  // and no preferred keys

        // Going away closes the session.
        shortcuts_.reset();
        EXPECT_TRUE(WaitUntil([this] { return portal_->calls.last() == u"Close"; }));
    }
}

TEST_F(GlobalShortcutsTest, OnlyOurSessionsShortcutsAreActivatedUntilItCloses) {
    Begin({});
    ASSERT_TRUE(shortcuts_->Bound());
    const QString ours = portal_->session;
    const QString theirs = QStringLiteral("/org/freedesktop/portal/desktop/session/1_99/theirs");
    struct Case {
        QString id;
        QString outcome;
    };
    const QList<Case> cases = {
        {QStringLiteral("next"), QStringLiteral("activated kNext")},
        {QStringLiteral("previous"), QStringLiteral("activated kPrevious")},
        {QStringLiteral("pause"), QStringLiteral("activated kPause")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        outcomes_.clear();
        portal_->EmitActivated(ObjectPath(theirs), c.id);
        portal_->EmitActivated(ObjectPath(ours), QStringLiteral("volume-up"));
        portal_->EmitActivated(ours, c.id);  // the session as "s": not the signal's type
        portal_->EmitActivated(ObjectPath(ours), c.id);
        // The portal's signals come in the order sent: the ignored ones have come by now.
        ASSERT_TRUE(WaitUntil([this] { return !outcomes_.isEmpty(); }));
        EXPECT_EQ(outcomes_, QStringList{c.outcome});
    }

    outcomes_.clear();
    portal_->EmitClosed();
    ASSERT_TRUE(WaitUntil([this] { return !outcomes_.isEmpty(); }));
    EXPECT_EQ(outcomes_,
              QStringList{QStringLiteral("unavailable: The desktop closed the shortcuts session")});
    EXPECT_FALSE(shortcuts_->Bound());

    // The closed session's keys do nothing; Start binds anew, in a new session.
    outcomes_.clear();
    portal_->EmitActivated(ObjectPath(ours), QStringLiteral("next"));
    shortcuts_->Start();  // its answers come after the signal sent before
    ASSERT_TRUE(WaitUntil([this] { return !outcomes_.isEmpty(); }));
    EXPECT_EQ(outcomes_, QStringList{QStringLiteral("bound")});
    EXPECT_NE(portal_->session, ours);
    EXPECT_EQ(portal_->boundSession, portal_->session);
}

TEST_F(GlobalShortcutsTest, WithoutUsableShortcutsItSaysWhy) {
    struct Case {
        const char* name;
        bool withPortal;
        std::function<void(FakePortal::Behaviour&)> make;
        QString reason;
        bool sessionClosed;  // a session was opened, so it is closed again
    };
    const QString unexpected = QStringLiteral("The desktop portal gave an unexpected answer for ");
    const QList<Case> cases = {
        {"no portal", false, [](auto&) {}, QStringLiteral("No desktop portal on the session bus"),
         false},
        {"no GlobalShortcuts", true, [](auto& b) { b.globalShortcuts = false; },
         QStringLiteral("The desktop portal offers no global shortcuts"), false},
        {"no version", true, [](auto& b) { b.version = QVariant(); },
         QStringLiteral("The desktop portal offers no global shortcuts"), false},
        {"version as text", true, [](auto& b) { b.version = QStringLiteral("2"); },
         unexpected + u"the version of GlobalShortcuts", false},
        {"session cancelled", true, [](auto& b) { b.createResponse = 1; },
         QStringLiteral("The desktop opened no shortcuts session: cancelled by the user"), false},
        {"session handle a number", true, [](auto& b) { b.sessionHandle = SessionHandle::kNumber; },
         unexpected + u"CreateSession", false},
        {"session handle missing", true, [](auto& b) { b.sessionHandle = SessionHandle::kMissing; },
         unexpected + u"CreateSession", false},
        {"binding cancelled", true, [](auto& b) { b.bindResponse = 1; },
         QStringLiteral("The desktop did not take the shortcuts: cancelled by the user"), true},
        {"binding ended otherwise", true, [](auto& b) { b.bindResponse = 2; },
         QStringLiteral("The desktop did not take the shortcuts: the request ended (response 2)"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePortal::Behaviour behaviour;
        c.make(behaviour);
        Begin(behaviour, c.withPortal);
        EXPECT_EQ(outcomes_, QStringList{u"unavailable: " + c.reason});
        EXPECT_FALSE(shortcuts_->Bound());
        if (c.sessionClosed) {
            EXPECT_TRUE(WaitUntil([this] { return portal_->calls.last() == u"Close"; }));
        }
    }
}

}  // namespace
}  // namespace vorkel::control::testing
