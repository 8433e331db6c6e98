#include "fake_portal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace vorkel::control::testing {
namespace {

constexpr char kConnectionName[] = "vorkel-fake-portal";
constexpr char kService[] = "org.freedesktop.portal.Desktop";
constexpr char kPath[] = "/org/freedesktop/portal/desktop";
constexpr char kShortcuts[] = "org.freedesktop.portal.GlobalShortcuts";
constexpr char kRegistry[] = "org.freedesktop.host.portal.Registry";

// The caller's unique name as a path element: ":1.42" gives "1_42".
QString SenderElement(const QDBusMessage& call) {
    return call.service().mid(1).replace(u'.', u'_');
}

}  // namespace

FakePortal::FakePortal(const QString& address)
    : connection_(QDBusConnection::connectToBus(address, QLatin1String(kConnectionName))) {
    qDBusRegisterMetaType<PortalShortcuts::value_type>();
    qDBusRegisterMetaType<PortalShortcuts>();
}

FakePortal::~FakePortal() {
    connection_.unregisterObject(QLatin1String(kPath), QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(QLatin1String(kConnectionName));
}

bool FakePortal::Start() {
    return connection_.registerVirtualObject(QLatin1String(kPath), this,
                                             QDBusConnection::SubPath) &&
           connection_.registerService(QLatin1String(kService));
}

void FakePortal::EmitActivated(const QVariant& sessionHandle, const QString& id) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QLatin1String(kPath), QLatin1String(kShortcuts), QStringLiteral("Activated"));
    signal.setArguments({sessionHandle, id, QVariant::fromValue(qulonglong{1234}), QVariantMap()});
    connection_.send(signal);
}

void FakePortal::EmitClosed() {
    QDBusMessage signal = QDBusMessage::createSignal(
        session, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Closed"));
    signal.setArguments({QVariantMap()});
    connection_.send(signal);
}

QString FakePortal::introspect(const QString&) const {
    return {};
}

bool FakePortal::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    const QString interface = message.interface();
    const QString member = message.member();
    const QList<QVariant> arguments = message.arguments();
    const QString unknown = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
    if (message.path() != QLatin1String(kPath)) {
        calls << member;  // Close on a session
        connection_.send(message.createReply());
        return true;
    }
    if (interface == QLatin1String(kRegistry) && member == QLatin1String("Register")) {
        if (!behaviour.registry) {
            connection_.send(
                message.createErrorReply(unknown, QStringLiteral("No such interface")));
            return true;
        }
        calls << QStringLiteral("Register(%1)").arg(arguments.value(0).toString());
        connection_.send(message.createReply());
        return true;
    }
    if (interface == QLatin1String("org.freedesktop.DBus.Properties") &&
        member == QLatin1String("Get")) {
        calls << QStringLiteral("Get(%1)").arg(arguments.value(1).toString());
        const bool hasInterface =
            behaviour.globalShortcuts && arguments.value(0).toString() == QLatin1String(kShortcuts);
        const bool hasVersion = hasInterface && behaviour.version.isValid() &&
                                arguments.value(1).toString() == QLatin1String("version");
        if (hasVersion) {
            connection_.send(
                message.createReply(QVariant::fromValue(QDBusVariant(behaviour.version))));
        } else {
            connection_.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                         hasInterface ? QStringLiteral("No such property")
                                                      : QStringLiteral("No such interface")));
        }
        return true;
    }
    if (interface != QLatin1String(kShortcuts) || !behaviour.globalShortcuts) {
        connection_.send(message.createErrorReply(unknown, QStringLiteral("No such method")));
        return true;
    }
    calls << member;
    if (member == QLatin1String("CreateSession")) {
        const auto options = qdbus_cast<QVariantMap>(arguments.value(0));
        session = QStringLiteral("/org/freedesktop/portal/desktop/session/") +
                  SenderElement(message) + u'/' +
                  options.value(QStringLiteral("session_handle_token")).toString();
        QVariantMap results;
        const QString key = QStringLiteral("session_handle");
        switch (behaviour.sessionHandle) {
            case SessionHandle::kString:
                results[key] = session;
                break;
            case SessionHandle::kObjectPath:
                results[key] = QVariant::fromValue(QDBusObjectPath(session));
                break;
            case SessionHandle::kNumber:
                results[key] = 7u;
                break;
            case SessionHandle::kMissing:
                break;
        }
        Respond(message, options, behaviour.createResponse, results);
    } else if (member == QLatin1String("BindShortcuts") && arguments.size() == 4) {
        boundSession = arguments[0].value<QDBusObjectPath>().path();
        boundShortcuts = qdbus_cast<PortalShortcuts>(arguments[1]);
        Respond(message, qdbus_cast<QVariantMap>(arguments[3]), behaviour.bindResponse,
                {{QStringLiteral("shortcuts"), QVariant::fromValue(boundShortcuts)}});
    } else {
        connection_.send(message.createErrorReply(unknown, QStringLiteral("No such method")));
    }
    return true;
}

void FakePortal::Respond(const QDBusMessage& call, const QVariantMap& options, uint code,
                         const QVariantMap& results) {
    const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/") +
                            SenderElement(call) + u'/' +
                            options.value(QStringLiteral("handle_token")).toString();
    QDBusMessage response = QDBusMessage::createSignal(
        request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    response.setArguments({code, results});
    connection_.send(response);
    connection_.send(call.createReply(QVariant::fromValue(QDBusObjectPath(request))));
}

}  // namespace vorkel::control::testing
