#include "core/control/bus_properties.h"

#include <QDBusMetaType>

namespace vorkel::control {
namespace {

constexpr char kCurrentPicture[] = "CurrentPicture";
constexpr char kCategory[] = "Category";
constexpr char kPaused[] = "Paused";
constexpr char kNextChange[] = "NextChange";
constexpr char kMonitors[] = "Monitors";

QList<MonitorShowing> MonitorsFrom(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        return qdbus_cast<QList<MonitorShowing>>(value.value<QDBusArgument>());
    }
    return value.value<QList<MonitorShowing>>();
}

}  // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const MonitorShowing& monitor) {
    argument.beginStructure();
    argument << monitor.name << monitor.picture;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, MonitorShowing& monitor) {
    argument.beginStructure();
    argument >> monitor.name >> monitor.picture;
    argument.endStructure();
    return argument;
}

void RegisterBusTypes() {
    qDBusRegisterMetaType<MonitorShowing>();
    qDBusRegisterMetaType<QList<MonitorShowing>>();
}

QVariantMap BusProperties(const StatusReport& status) {
    return {
        {QLatin1String(kCurrentPicture), status.picture},
        {QLatin1String(kCategory), status.category},
        {QLatin1String(kPaused), status.paused},
        {QLatin1String(kNextChange), status.nextChange ? IsoTime(*status.nextChange) : QString()},
        {QLatin1String(kMonitors), QVariant::fromValue(status.monitors)},
    };
}

StatusReport StatusFromBusProperties(const QVariantMap& properties) {
    StatusReport status;
    status.picture = properties.value(QLatin1String(kCurrentPicture)).toString();
    status.category = properties.value(QLatin1String(kCategory)).toString();
    status.paused = properties.value(QLatin1String(kPaused)).toBool();
    const QString next = properties.value(QLatin1String(kNextChange)).toString();
    if (!next.isEmpty()) {
        const QDateTime time = QDateTime::fromString(next, Qt::ISODate);
        if (time.isValid()) {
            status.nextChange = time;
        }
    }
    status.monitors = MonitorsFrom(properties.value(QLatin1String(kMonitors)));
    return status;
}

}  // namespace vorkel::control
