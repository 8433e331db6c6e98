#include "bus_fixture.h"

#include "core/control/bus_interface.h"
#include "support/qt_application.h"

namespace vorkel::control::testing {
namespace {

constexpr char kClientName[] = "vorkel-control-test-client";

// Qt's own event dispatcher rather than GLib's: a nested event loop inside a bus call's delivery
// (a busy Remote) then always receives the calls that come meanwhile, which the test of the
// waiting calls needs; under GLib's it sometimes receives none until the outer call returns.
const bool gWithoutGlib = qputenv("QT_NO_GLIB", "1");

// One QCoreApplication for the whole program: QtDBus wants one.
const auto* const gApp =
    ::testing::AddGlobalTestEnvironment(new desktop::testing::QtApplicationEnvironment);

}  // namespace

void BusFixture::SetUp() {
    remote_.status.picture = QStringLiteral("/pictures/a.jpg");
    remote_.status.category = QStringLiteral("Alps");
    remote_.status.monitors = {{QStringLiteral("DP-1"), QStringLiteral("/pictures/a.jpg")},
                               {QStringLiteral("HDMI-1"), QStringLiteral("/pictures/b.png")}};
    bus_ = std::make_unique<desktop::testing::PrivateBus>();
    QString why;
    ASSERT_TRUE(bus_->start(&why)) << why.toStdString();
    service_ = std::make_unique<BusService>(remote_, ServiceConnection());
    const IoResult started = service_->Start();
    ASSERT_TRUE(started) << started.error.toStdString();
}

void BusFixture::TearDown() {
    service_.reset();
    QDBusConnection::disconnectFromBus(QLatin1String(kClientName));
    bus_.reset();
}

QDBusConnection BusFixture::Client() const {
    return QDBusConnection::connectToBus(bus_->address(), QLatin1String(kClientName));
}

QDBusMessage BusFixture::Call(const QString& interface, const QString& method,
                              const QList<QVariant>& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QLatin1String(kBusService), QLatin1String(kBusPath), interface, method);
    message.setArguments(arguments);
    const QDBusConnection client = Client();
    return OffTheMainThread([&] { return client.call(message, QDBus::Block, 10000); });
}

QDBusMessage BusFixture::CallVorkel(const QString& method, const QList<QVariant>& arguments) {
    return Call(QLatin1String(kBusInterface), method, arguments);
}

}  // namespace vorkel::control::testing
