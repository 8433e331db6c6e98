#include "signal_recorder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

#include "core/control/bus_interface.h"

namespace vorkel::control::testing {
namespace {

constexpr char kMarkInterface[] = "org.vorkel.Test";
constexpr char kMarkSignal[] = "Mark";

bool IsMark(const QDBusMessage& message) {
    return message.interface() == QLatin1String(kMarkInterface) &&
           message.member() == QLatin1String(kMarkSignal);
}

}  // namespace

SignalRecorder::SignalRecorder(QDBusConnection listener, const QString& path) : path_(path) {
    const QList<std::pair<QString, QString>> signals = {
        {QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged")},
        {QLatin1String(kBusInterface), QStringLiteral("WallpaperChanged")},
        {QLatin1String(kMarkInterface), QLatin1String(kMarkSignal)},
    };
    for (const auto& [interface, name] : signals) {
        EXPECT_TRUE(
            listener.connect(QString(), path, interface, name, this, SLOT(Record(QDBusMessage))))
            << name.toStdString();
    }
}

void SignalRecorder::Record(const QDBusMessage& message) {
    received_ << message;
}

QList<QDBusMessage> SignalRecorder::TakeUpTo(const QDBusConnection& sender) {
    sender.send(QDBusMessage::createSignal(path_, QLatin1String(kMarkInterface),
                                           QLatin1String(kMarkSignal)));
    const QDeadlineTimer deadline(10000);
    const auto marked = [this] { return std::any_of(received_.begin(), received_.end(), IsMark); };
    QTimer heartbeat;  // wakes the wait below when nothing arrives
    heartbeat.start(100);
    while (!marked() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (!marked()) {
        return {};
    }
    QList<QDBusMessage> out;
    for (const QDBusMessage& message : received_) {
        if (IsMark(message)) {
            break;
        }
        out << message;
    }
    received_.clear();
    return out;
}

}  // namespace vorkel::control::testing
