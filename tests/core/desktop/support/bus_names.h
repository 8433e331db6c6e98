#pragma once

#include <QDBusConnection>
#include <QString>

namespace vorkel::desktop::testing {

// Waits until `name` is owned on `bus` (at most 10 s).
bool WaitForBusName(const QDBusConnection& bus, const QString& name);

}  // namespace vorkel::desktop::testing
