/*
 * Shows status messages through the desktop notification service, replacing this program's earlier
 * notification. Show sends Notify without waiting and passes the id from the last answer as
 * replaces_id; the answer handler then stores the new id. shown_ holds the last body, so a repeat
 * is skipped until Clear.
 */
#include "core/desktop/desktop_notification.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace vorkel::desktop {
namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
}  // namespace

DesktopNotice::DesktopNotice(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus) {}

bool DesktopNotice::Show(const QString& summary, const QString& body) {
    // The repeat check comes first and shown_ is set only after the service is found, so a text
    // refused for lack of a service is tried again on the next call.
    if (body == shown_ || !bus_.isConnected() || bus_.interface() == nullptr ||
        !bus_.interface()->isServiceRegistered(kService).value()) {
        return false;
    }
    shown_ = body;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                       kService, QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // service's default).
    call << QStringLiteral("Vorkel") << id_ << QStringLiteral("vorkel") << summary << body
         << QStringList() << QVariantMap() << qint32{-1};
    // While the first answer is pending, id_ is still 0, so a second Show in that time opens a new
    // notification instead of replacing one.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* answered) {
                const QDBusPendingReply<quint32> reply = *answered;
                if (reply.isValid()) {
                    id_ = reply.value();
                }
                // The watcher removes itself once answered; an error answer leaves id_ as it was.
                answered->deleteLater();
            });
    return true;
}

}  // namespace vorkel::desktop
