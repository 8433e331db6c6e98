#pragma once

#include <QDBusConnection>
#include <QString>
#include <QTemporaryDir>

#include "helper_process.h"

namespace vorkel::desktop::testing {

// A D-Bus session bus of the test's own: dbus-daemon with a configuration that listens in a
// temporary folder and activates nothing.
class PrivateBus {
  public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Starts the daemon; false with the reason in `why`. With `everyUser`, processes of other
    // users may join (components run as an unprivileged user).
    bool start(QString* why, bool everyUser = false);
    QString address() const { return address_; }
    // A connection of this process to the bus.
    QDBusConnection connection() const;

  private:
    QTemporaryDir dir_;
    HelperProcess daemon_;
    QString address_;
    QString connectionName_;
};

}  // namespace vorkel::desktop::testing
