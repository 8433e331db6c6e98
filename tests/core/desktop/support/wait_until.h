#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <functional>

namespace vorkel::desktop::testing {

// Runs the event loop until `done` holds; false when it does not within `timeoutMs`.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    const QDeadlineTimer deadline(timeoutMs);
    QTimer heartbeat;  // wakes the wait when nothing arrives
    heartbeat.start(20);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

}  // namespace vorkel::desktop::testing
