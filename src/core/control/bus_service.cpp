#include "core/control/bus_service.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QStringList>

#include <unistd.h>
#include <algorithm>
#include <array>

#include "core/control/bus_interface.h"
#include "core/control/bus_properties.h"
#include "core/control/picture_argument.h"

namespace vorkel::control {
namespace {

// What a method takes: nothing, a monitor's name (empty: every monitor) or a picture's path.
enum class Argument { kNone, kMonitor, kPicture };

struct MethodRow {
    const char* name;
    Argument argument;
    IoResult (Remote::*plain)();
    IoResult (Remote::*withText)(const QString&);
};

// The methods of org.vorkel.Vorkel1.xml; the tests call each method the file names.
constexpr std::array kMethods = {
    MethodRow{"Next", Argument::kMonitor, nullptr, &Remote::Next},
    MethodRow{"Previous", Argument::kMonitor, nullptr, &Remote::Previous},
    MethodRow{"Pause", Argument::kNone, &Remote::Pause, nullptr},
    MethodRow{"Resume", Argument::kNone, &Remote::Resume, nullptr},
    MethodRow{"SetPicture", Argument::kPicture, nullptr, &Remote::SetPicture},
    MethodRow{"ExcludeCurrent", Argument::kNone, &Remote::ExcludeCurrent, nullptr},
    MethodRow{"Quit", Argument::kNone, &Remote::Quit, nullptr},
};

const MethodRow* FindMethod(const QString& name) {
    const auto* row = std::find_if(kMethods.begin(), kMethods.end(), [&](const MethodRow& r) {
        return name == QLatin1String(r.name);
    });
    return row == kMethods.end() ? nullptr : row;
}

// The <interface> element of the description: QtDBus wraps it in the node's own <node> with the
// standard interfaces.
QString InterfaceElement() {
    const QString xml = InterfaceXml();
    const qsizetype begin = xml.indexOf(QLatin1String("<interface"));
    const QLatin1String endTag("</interface>");
    const qsizetype end = xml.lastIndexOf(endTag);
    if (begin < 0 || end < begin) {
        return {};
    }
    return xml.mid(begin, end + endTag.size() - begin) + u'\n';
}

bool HasMonitor(const StatusReport& status, const QString& name) {
    return std::any_of(status.monitors.begin(), status.monitors.end(),
                       [&](const MonitorShowing& m) { return m.name == name; });
}

QString MonitorNames(const StatusReport& status) {
    QStringList names;
    for (const MonitorShowing& monitor : status.monitors) {
        names << monitor.name;
    }
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

}  // namespace

BusService::BusService(Remote& remote, QDBusConnection connection, QObject* parent)
    : QDBusVirtualObject(parent), remote_(remote), connection_(std::move(connection)) {}

BusService::~BusService() {
    if (named_ && connection_.interface() != nullptr) {
        (void)connection_.interface()->unregisterService(QLatin1String(kBusService));
    }
    if (exported_) {
        connection_.unregisterObject(QLatin1String(kBusPath));
    }
}

IoResult BusService::Start() {
    RegisterBusTypes();
    QDBusConnectionInterface* bus = connection_.interface();
    if (!connection_.isConnected() || bus == nullptr) {
        return IoResult::Failure(QStringLiteral("Not connected to the session bus: %1")
                                     .arg(connection_.lastError().message()));
    }
    if (!connection_.registerVirtualObject(QLatin1String(kBusPath), this)) {
        return IoResult::Failure(
            QStringLiteral("%1 is taken on this bus connection").arg(QLatin1String(kBusPath)));
    }
    exported_ = true;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus->registerService(QLatin1String(kBusService), QDBusConnectionInterface::DontQueueService,
                             QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        connection_.unregisterObject(QLatin1String(kBusPath));
        exported_ = false;
        if (!reply.isValid()) {
            return IoResult::Failure(QStringLiteral("The session bus refused the name %1: %2")
                                         .arg(QLatin1String(kBusService), reply.error().message()));
        }
        const QDBusReply<uint> owner = bus->servicePid(QLatin1String(kBusService));
        return IoResult::Failure(
            QStringLiteral("Another copy of Vorkel%1 owns %2 on the session bus")
                .arg(owner.isValid() ? QStringLiteral(" (process %1)").arg(owner.value())
                                     : QString(),
                     QLatin1String(kBusService)));
    }
    named_ = true;
    published_ = remote_.Status();
    shown_ = ShownNow(published_);
    return IoResult::Success();
}

QList<BusService::Shown> BusService::ShownNow(const StatusReport& status) const {
    QList<Shown> shown;
    for (const MonitorShowing& monitor : status.monitors) {
        shown.append({monitor.name, monitor.picture, remote_.WallpaperFile(monitor.name)});
    }
    if (shown.isEmpty() && !status.picture.isEmpty()) {
        // A desktop without monitors of its own: the one wallpaper, under no monitor's name.
        shown.append({QString(), status.picture, remote_.WallpaperFile(QString())});
    }
    return shown;
}

void BusService::StatusChanged() {
    if (!named_) {
        return;
    }
    const StatusReport now = remote_.Status();
    const QVariantMap before = BusProperties(published_);
    const QVariantMap after = BusProperties(now);
    published_ = now;
    QVariantMap changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value()) {
            changed.insert(it.key(), it.value());
        }
    }
    if (!changed.isEmpty()) {
        QDBusMessage signal =
            QDBusMessage::createSignal(QLatin1String(kBusPath), QLatin1String(kPropertiesInterface),
                                       QStringLiteral("PropertiesChanged"));
        signal << QLatin1String(kBusInterface) << changed << QStringList();
        connection_.send(signal);
    }
    const QList<Shown> shownNow = ShownNow(now);
    for (const Shown& shown : shownNow) {
        if (shown.picture.isEmpty() || shown_.contains(shown)) {
            continue;
        }
        QDBusMessage signal =
            QDBusMessage::createSignal(QLatin1String(kBusPath), QLatin1String(kBusInterface),
                                       QStringLiteral("WallpaperChanged"));
        signal << shown.monitor << shown.picture << shown.wallpaperFile;
        connection_.send(signal);
    }
    shown_ = shownNow;
}

QString BusService::introspect(const QString& /*path*/) const {
    static const QString element = InterfaceElement();
    return element;
}

bool BusService::handleMessage(const QDBusMessage& message, const QDBusConnection& /*connection*/) {
    if (message.type() != QDBusMessage::MethodCallMessage) {
        return false;
    }
    const QString interface = message.interface();
    if (interface == QLatin1String(kPropertiesInterface)) {
        AnswerProperties(message);
        return true;
    }
    if (interface == QLatin1String(kBusInterface) ||
        (interface.isEmpty() && FindMethod(message.member()) != nullptr)) {
        waiting_.append(message);
        CallMethodsInTurn();
        return true;
    }
    return false;  // Introspectable and Peer are QtDBus's own
}

void BusService::CallMethodsInTurn() {
    if (calling_) {
        return;  // the call with the Remote now takes this one when it ends
    }
    calling_ = true;
    while (!waiting_.isEmpty()) {
        CallMethod(waiting_.takeFirst());
    }
    calling_ = false;
}

bool BusService::CallerIsThisUser(const QDBusMessage& message) const {
    QDBusConnectionInterface* bus = connection_.interface();
    if (bus == nullptr || message.service().isEmpty()) {
        return false;
    }
    const QDBusReply<uint> uid = bus->serviceUid(message.service());
    return uid.isValid() && uid.value() == ::getuid();
}

void BusService::CallMethod(const QDBusMessage& message) {
    const auto refuse = [&](const QString& name, const QString& why) {
        connection_.send(message.createErrorReply(name, why));
    };
    if (!CallerIsThisUser(message)) {
        return refuse(QDBusError::errorString(QDBusError::AccessDenied),
                      QStringLiteral("Vorkel takes commands only from its own user"));
    }
    const MethodRow* row = FindMethod(message.member());
    if (row == nullptr) {
        return refuse(QDBusError::errorString(QDBusError::UnknownMethod),
                      QStringLiteral("%1 has no method %2")
                          .arg(QLatin1String(kBusInterface), message.member()));
    }
    const bool takesText = row->argument != Argument::kNone;
    if (message.signature() != (takesText ? QLatin1String("s") : QLatin1String(""))) {
        return refuse(
            QDBusError::errorString(QDBusError::InvalidArgs),
            QStringLiteral("%1 takes %2, not (%3)")
                .arg(message.member(),
                     takesText ? QStringLiteral("one string (s)") : QStringLiteral("no arguments"),
                     message.signature()));
    }
    const QString text = takesText ? message.arguments().constFirst().toString() : QString();
    if (row->argument == Argument::kMonitor && !text.isEmpty()) {
        const StatusReport status = remote_.Status();
        if (!HasMonitor(status, text)) {
            return refuse(QLatin1String(kErrorUnknownMonitor),
                          QStringLiteral("No monitor named %1 (monitors: %2)")
                              .arg(text, MonitorNames(status)));
        }
    }
    if (row->argument == Argument::kPicture) {
        const IoResult check = CheckPictureArgument(text);
        if (!check) {
            return refuse(QLatin1String(kErrorBadPicture), check.error);
        }
    }
    const IoResult done = takesText ? (remote_.*row->withText)(text) : (remote_.*row->plain)();
    if (!done) {
        return refuse(
            QLatin1String(kErrorRefused),
            done.error.isEmpty() ? QStringLiteral("Vorkel refused %1").arg(row->name) : done.error);
    }
    connection_.send(message.createReply());
}

void BusService::AnswerProperties(const QDBusMessage& message) {
    const auto refuse = [&](QDBusError::ErrorType type, const QString& why) {
        connection_.send(message.createErrorReply(type, why));
    };
    if (!CallerIsThisUser(message)) {
        return refuse(QDBusError::AccessDenied,
                      QStringLiteral("Vorkel tells its status only to its own user"));
    }
    const QString member = message.member();
    const QString signature = member == QLatin1String("Get")      ? QStringLiteral("ss")
                              : member == QLatin1String("GetAll") ? QStringLiteral("s")
                              : member == QLatin1String("Set")    ? QStringLiteral("ssv")
                                                                  : QString();
    if (signature.isEmpty()) {
        return refuse(
            QDBusError::UnknownMethod,
            QStringLiteral("%1 has no method %2").arg(QLatin1String(kPropertiesInterface), member));
    }
    if (message.signature() != signature) {
        return refuse(
            QDBusError::InvalidArgs,
            QStringLiteral("%1 takes (%2), not (%3)").arg(member, signature, message.signature()));
    }
    const QList<QVariant> arguments = message.arguments();
    const QString interface = arguments.constFirst().toString();
    if (interface != QLatin1String(kBusInterface) &&
        !(interface.isEmpty() && member == QLatin1String("GetAll"))) {
        return refuse(
            QDBusError::UnknownInterface,
            QStringLiteral("%1 has no interface %2").arg(QLatin1String(kBusPath), interface));
    }
    const QVariantMap properties = BusProperties(remote_.Status());
    if (member == QLatin1String("GetAll")) {
        connection_.send(message.createReply(QVariant::fromValue(properties)));
        return;
    }
    const QString name = arguments.at(1).toString();
    if (!properties.contains(name)) {
        return refuse(
            QDBusError::UnknownProperty,
            QStringLiteral("%1 has no property %2").arg(QLatin1String(kBusInterface), name));
    }
    if (member == QLatin1String("Set")) {
        return refuse(QDBusError::PropertyReadOnly,
                      QStringLiteral("%1.%2 is read-only").arg(QLatin1String(kBusInterface), name));
    }
    connection_.send(
        message.createReply(QVariant::fromValue(QDBusVariant(properties.value(name)))));
}

}  // namespace vorkel::control
