#include "private_bus.h"

#include <QFile>

#include "core/common/atomic_file.h"

namespace vorkel::desktop::testing {

PrivateBus::PrivateBus() = default;

PrivateBus::~PrivateBus() {
    if (!connectionName_.isEmpty()) {
        QDBusConnection::disconnectFromBus(connectionName_);
    }
    daemon_.stop();
}

bool PrivateBus::start(QString* why, bool everyUser) {
    const QString program = FindTool(QStringLiteral("dbus-daemon"));
    if (program.isEmpty()) {
        *why = QStringLiteral("dbus-daemon is not installed (package dbus)");
        return false;
    }
    const QString config = dir_.filePath(QStringLiteral("bus.conf"));
    const QString text =
        QStringLiteral(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
            "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
            "busconfig.dtd\">\n<busconfig><type>session</type><listen>unix:dir=") +
        dir_.path() + QStringLiteral("</listen><auth>EXTERNAL</auth><policy context=\"default\">") +
        (everyUser ? QStringLiteral("<allow user=\"*\"/>") : QString()) +
        QStringLiteral(
            "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    if (!WriteFileAtomically(config, text.toUtf8())) {
        *why = QStringLiteral("cannot write %1").arg(config);
        return false;
    }
    if (everyUser) {
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ExeGroup | QFile::ExeOther);
    }
    if (!daemon_.start(program, {QStringLiteral("--config-file=") + config,
                                 QStringLiteral("--nofork"), QStringLiteral("--print-address")})) {
        *why = QStringLiteral("dbus-daemon did not start: %1").arg(daemon_.errorString());
        return false;
    }
    address_ = daemon_.readLine();
    if (address_.isEmpty()) {
        *why = QStringLiteral("dbus-daemon printed no address");
        return false;
    }
    connectionName_ = QStringLiteral("vorkel-test-") + QString::number(daemon_.pid());
    if (!connection().isConnected()) {
        *why = QStringLiteral("cannot connect to %1").arg(address_);
        return false;
    }
    return true;
}

QDBusConnection PrivateBus::connection() const {
    return QDBusConnection::connectToBus(address_, connectionName_);
}

}  // namespace vorkel::desktop::testing
