#include "core/control/bus_client.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>
#include <QVariantMap>

#include "core/control/bus_interface.h"
#include "core/control/bus_properties.h"
#include "core/control/status_report.h"

namespace vorkel::control {
namespace {

constexpr int kChangeTimeoutMs = 120'000;  // composing a large picture and setting it
constexpr int kCommandTimeoutMs = 25'000;

const QString& NotRunning() {
    static const QString text = QStringLiteral("Vorkel is not running");
    return text;
}

// The method and its argument for a verb (none for --status and --toggle-pause, which read first).
struct Call {
    QString method;
    QList<QVariant> arguments;
    int timeoutMs = kCommandTimeoutMs;
};

Call CallFor(const RemoteCommand& command, bool paused) {
    switch (command.verb) {
        case Verb::kNext:
            return {QStringLiteral("Next"), {command.monitor}, kChangeTimeoutMs};
        case Verb::kPrevious:
            return {QStringLiteral("Previous"), {command.monitor}, kChangeTimeoutMs};
        case Verb::kSet:
            return {QStringLiteral("SetPicture"), {command.path}, kChangeTimeoutMs};
        case Verb::kPause:
            return {QStringLiteral("Pause"), {}};
        case Verb::kResume:
            return {QStringLiteral("Resume"), {}};
        case Verb::kTogglePause:
            return {paused ? QStringLiteral("Resume") : QStringLiteral("Pause"), {}};
        case Verb::kExcludeCurrent:
            return {QStringLiteral("ExcludeCurrent"), {}};
        case Verb::kQuit:
            return {QStringLiteral("Quit"), {}};
        case Verb::kStatus:
            break;
    }
    return {};
}

// An error reply as the outcome: the copy went away meanwhile, or it refused with its reason.
ClientOutcome FromError(const QDBusError& error) {
    switch (error.type()) {
        case QDBusError::ServiceUnknown:
            return {kNotRunning, {}, NotRunning()};
        case QDBusError::NoReply:
        case QDBusError::Timeout:
        case QDBusError::TimedOut:
            return {kRefused,
                    {},
                    QStringLiteral("Vorkel did not answer in time: %1").arg(error.message())};
        default:
            break;
    }
    if (error.name().startsWith(QLatin1String(kBusInterface) + QLatin1String(".Error."))) {
        return {kRefused, {}, error.message()};
    }
    return {kRefused, {}, QStringLiteral("%1: %2").arg(error.name(), error.message())};
}

QDBusMessage Method(const QString& interface, const QString& method) {
    return QDBusMessage::createMethodCall(QLatin1String(kBusService), QLatin1String(kBusPath),
                                          interface, method);
}

// Every property, or the error.
QDBusReply<QVariantMap> ReadProperties(const QDBusConnection& bus) {
    QDBusMessage get = Method(QLatin1String(kPropertiesInterface), QStringLiteral("GetAll"));
    get << QLatin1String(kBusInterface);
    return bus.call(get, QDBus::Block, kCommandTimeoutMs);
}

}  // namespace

bool VorkelRuns(const QDBusConnection& bus) {
    const QDBusConnectionInterface* daemon = bus.interface();
    return daemon != nullptr && daemon->isServiceRegistered(QLatin1String(kBusService)).value();
}

bool WaitUntilVorkelRuns(const QDBusConnection& bus, int timeoutMs) {
    QDBusServiceWatcher watcher(QLatin1String(kBusService), bus,
                                QDBusServiceWatcher::WatchForRegistration);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // Asked after the watcher is in place, so that a copy that came meanwhile is not missed.
    if (VorkelRuns(bus)) {
        return true;
    }
    loop.exec();
    return VorkelRuns(bus);
}

ClientOutcome SendCommand(const QDBusConnection& bus, const RemoteCommand& command) {
    if (!VorkelRuns(bus)) {
        return {kNotRunning, {}, NotRunning()};
    }
    RegisterBusTypes();
    bool paused = false;
    if (command.verb == Verb::kStatus || command.verb == Verb::kTogglePause) {
        const QDBusReply<QVariantMap> properties = ReadProperties(bus);
        if (!properties.isValid()) {
            return FromError(properties.error());
        }
        const StatusReport status = StatusFromBusProperties(properties.value());
        if (command.verb == Verb::kStatus) {
            return {kDone, StatusJson(status) + '\n', {}};
        }
        paused = status.paused;
    }
    const Call call = CallFor(command, paused);
    QDBusMessage message = Method(QLatin1String(kBusInterface), call.method);
    message.setArguments(call.arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, call.timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        return FromError(QDBusError(reply));
    }
    return {kDone, {}, {}};
}

}  // namespace vorkel::control
