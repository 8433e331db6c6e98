#include "core/desktop/desktop_notification.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace vorkel::desktop {
namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
}  // namespace

bool NotifyDesktop(const QString& summary, const QString& body, const QDBusConnection& bus) {
    if (!bus.isConnected() || bus.interface() == nullptr ||
        !bus.interface()->isServiceRegistered(kService).value()) {
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                       kService, QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // service's default).
    call << QStringLiteral("Vorkel") << quint32{0} << QStringLiteral("vorkel") << summary << body
         << QStringList() << QVariantMap() << qint32{-1};
    return bus.send(call);
}

}  // namespace vorkel::desktop
