#include "bus_names.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QThread>

namespace vorkel::desktop::testing {

bool WaitForBusName(const QDBusConnection& bus, const QString& name) {
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (bus.interface()->isServiceRegistered(name).value()) {
            return true;
        }
        QThread::msleep(20);
    }
    return false;
}

}  // namespace vorkel::desktop::testing
