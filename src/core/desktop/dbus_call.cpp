/*
 * Sends one blocking D-Bus call and turns its outcome into an error text, which is empty on
 * success.
 */
#include "core/desktop/dbus_call.h"

namespace vorkel::desktop {

QString CallError(const QDBusConnection& bus, const QDBusMessage& call, QDBusMessage* reply) {
    // Without a connection no call is made and `reply` is left untouched.
    if (!bus.isConnected()) {
        return QStringLiteral("No D-Bus session bus: %1").arg(bus.lastError().message());
    }
    const QDBusMessage answer = bus.call(call, QDBus::Block, kDBusTimeoutMs);
    if (reply) {
        *reply = answer;
    }
    if (answer.type() != QDBusMessage::ErrorMessage) {
        return {};
    }
    // A bare error reply with no message falls back to its error name.
    return answer.errorMessage().isEmpty() ? answer.errorName() : answer.errorMessage();
}

}  // namespace vorkel::desktop
