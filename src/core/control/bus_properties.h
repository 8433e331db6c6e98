#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QVariantMap>

#include "core/control/status_report.h"

// The status as the session bus's properties: one mapping both ways, used by the service that
// publishes them and by the client that reads them back for `vorkel --status`.
namespace vorkel::control {

// A monitor on the bus is the structure (ss): its name, its picture.
QDBusArgument& operator<<(QDBusArgument& argument, const MonitorShowing& monitor);
const QDBusArgument& operator>>(const QDBusArgument& argument, MonitorShowing& monitor);

// Makes the a(ss) of "Monitors" known to QtDBus; safe to call more than once.
void RegisterBusTypes();

// The properties of org.vorkel.Vorkel1 for a status: CurrentPicture, Category, Paused, NextChange
// (ISO 8601 with the offset, or empty) and Monitors.
QVariantMap BusProperties(const StatusReport& status);

// The status from the properties as GetAll returns them (a missing or mistyped property reads
// as empty, false or none).
StatusReport StatusFromBusProperties(const QVariantMap& properties);

}  // namespace vorkel::control

Q_DECLARE_METATYPE(vorkel::control::MonitorShowing)
