#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

namespace vorkel::desktop {

// How long a desktop service may take to answer.
constexpr int kDBusTimeoutMs = 10000;

// Sends `call` on `bus` and waits for the answer (at most kDBusTimeoutMs). `reply`, when given,
// receives it. Returns the service's error text, empty on success.
QString CallError(const QDBusConnection& bus, const QDBusMessage& call,
                  QDBusMessage* reply = nullptr);

}  // namespace vorkel::desktop
