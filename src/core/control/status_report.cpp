#include "core/control/status_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorkel::control {

QString IsoTime(const QDateTime& time) {
    // Local times carry their offset, so that a reader in another zone reads the same instant.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

QByteArray StatusJson(const StatusReport& report) {
    QJsonArray monitors;
    for (const MonitorShowing& monitor : report.monitors) {
        monitors.append(QJsonObject{{QStringLiteral("name"), monitor.name},
                                    {QStringLiteral("picture"), monitor.picture}});
    }
    const QJsonObject status{
        {QStringLiteral("picture"), report.picture},
        {QStringLiteral("category"), report.category},
        {QStringLiteral("paused"), report.paused},
        {QStringLiteral("nextChange"),
         report.nextChange ? QJsonValue(IsoTime(*report.nextChange)) : QJsonValue()},
        {QStringLiteral("monitors"), monitors},
    };
    return QJsonDocument(status).toJson(QJsonDocument::Compact);
}

}  // namespace vorkel::control
