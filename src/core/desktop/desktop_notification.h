#pragma once

#include <QDBusConnection>
#include <QString>

namespace vorkel::desktop {

// Shows a notification through the desktop's notification service
// (org.freedesktop.Notifications) on `bus`, without waiting for it. False when the bus has no
// such service: the caller's other ways of telling (the tray tip, the status bar) then suffice.
bool NotifyDesktop(const QString& summary, const QString& body,
                   const QDBusConnection& bus = QDBusConnection::sessionBus());

}  // namespace vorkel::desktop
