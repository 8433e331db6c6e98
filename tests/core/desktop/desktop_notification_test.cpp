// The change notice against a stand-in notification service on a private bus.
#include "core/desktop/desktop_notification.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/private_bus.h"
#include "support/qt_application.h"

namespace vorkel::desktop {
namespace {

// gtest takes ownership of the environment and runs its SetUp before the first test. The pointer
// exists only so that the registration happens during static initialisation.
const auto* const gApp = ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

// org.freedesktop.Notifications answering every Notify with the next id from 41 on.
class NotificationService final : public QDBusVirtualObject {
  public:
    // What one Notify call asked for: the id it replaces (argument 1) and the body text (argument
    // 4).
    struct Call {
        quint32 replaces = 0;
        QString body;
    };
    // Only Notify is handled; every other member returns false and so counts as unhandled. The
    // reply id is 41 plus the number of calls recorded, so the first call gets 42 and the second
    // gets 43.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QStringLiteral("Notify")) {
            return false;
        }
        const QList<QVariant> arguments = message.arguments();
        // The call is recorded before the reply, so the id above is computed from a count that
        // already includes this call.
        calls.push_back({arguments.value(1).toUInt(), arguments.value(4).toString()});
        connection.send(message.createReply(QVariant::fromValue(quint32(41 + calls.size()))));
        return true;
    }
    // Introspection data is empty, so nothing is described to callers that introspect the object.
    QString introspect(const QString&) const override { return {}; }
    std::vector<Call> calls;
};

// Runs the Qt event loop in slices of up to 20 ms until done holds or 5 s pass. It then checks
// done once more, so a condition met during the last slice still counts.
bool WaitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

// The first Show sends replaces 0, and the notice takes id 42 from the reply. A repeated body is
// refused. A new body replaces 42 and yields 43. After Clear the same body is sent again, still
// replacing 43, so Clear does not forget the last id.
TEST(DesktopNotice, SaysEachCauseOnceAndReplacesTheNoticeBefore) {
    testing::PrivateBus bus;
    QString why;
    // Without a private bus daemon the test is skipped rather than failed.
    if (!bus.start(&why)) {
        GTEST_SKIP() << "no private bus: " << why.toStdString();
    }
    // The service on a connection of its own, as the desktop's would be.
    QDBusConnection serviceSide =
        QDBusConnection::connectToBus(bus.address(), QStringLiteral("notification-service"));
    NotificationService service;
    ASSERT_TRUE(serviceSide.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"),
                                                  &service));
    ASSERT_TRUE(serviceSide.registerService(QStringLiteral("org.freedesktop.Notifications")));

    DesktopNotice notice(bus.connection());
    EXPECT_TRUE(notice.Show(QStringLiteral("Vorkel"), QStringLiteral("drive away")));
    // ShownId changes only when the asynchronous reply arrives, so the test waits for it before
    // the next Show needs the id the service gave.
    ASSERT_TRUE(WaitFor([&] { return notice.ShownId() == 42; }));
    // The same cause again: nothing new.
    EXPECT_FALSE(notice.Show(QStringLiteral("Vorkel"), QStringLiteral("drive away")));
    // Another cause replaces the notice shown.
    EXPECT_TRUE(notice.Show(QStringLiteral("Vorkel"), QStringLiteral("disk full")));
    ASSERT_TRUE(WaitFor([&] { return notice.ShownId() == 43; }));
    // Over, then again: said again.
    notice.Clear();
    EXPECT_TRUE(notice.Show(QStringLiteral("Vorkel"), QStringLiteral("disk full")));
    // No new id is checked for the third call, so the wait goes on the service's own record
    // instead.
    ASSERT_TRUE(WaitFor([&] { return service.calls.size() == 3; }));
    ASSERT_EQ(service.calls.size(), 3u);
    EXPECT_EQ(service.calls[0].replaces, 0u);
    EXPECT_EQ(service.calls[1].replaces, 42u);
    EXPECT_EQ(service.calls[1].body, QStringLiteral("disk full"));
    EXPECT_EQ(service.calls[2].replaces, 43u);
    // The object and the named connection are removed before service leaves scope, so the bus
    // keeps no registration pointing at it.
    serviceSide.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("notification-service"));
}

// Show reports false in two cases: when nobody owns the notification name on a live bus, and when
// the connection was never connected at all.
TEST(DesktopNotice, WithoutAServiceShowsNothing) {
    testing::PrivateBus bus;
    QString why;
    if (!bus.start(&why)) {
        GTEST_SKIP() << "no private bus: " << why.toStdString();
    }
    DesktopNotice notice(bus.connection());
    EXPECT_FALSE(notice.Show(QStringLiteral("Vorkel"), QStringLiteral("drive away")));
    DesktopNotice disconnected(QDBusConnection(QStringLiteral("no such connection")));
    EXPECT_FALSE(disconnected.Show(QStringLiteral("Vorkel"), QStringLiteral("drive away")));
}

}  // namespace
}  // namespace vorkel::desktop
