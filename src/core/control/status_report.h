#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace vorkel::control {

// What one monitor shows.
struct MonitorShowing {
    QString name;
    QString picture;
    friend bool operator==(const MonitorShowing&, const MonitorShowing&) = default;
};

// What `vorkel --status` prints and the session bus's properties say.
struct StatusReport {
    QString picture;   // the picture on the primary monitor, full path; empty before any
    QString category;  // the category it came from; empty when set from outside the catalogue
    bool paused = false;
    std::optional<QDateTime> nextChange;  // none while paused or without a schedule
    QList<MonitorShowing> monitors;
    friend bool operator==(const StatusReport&, const StatusReport&) = default;
};

// The time as ISO 8601 with its offset from UTC ("2026-12-13T21:05:00+01:00").
QString IsoTime(const QDateTime& time);

// One JSON object on one line: "picture", "category", "paused", "nextChange" (ISO 8601 or null)
// and "monitors" (a list of {"name", "picture"}).
QByteArray StatusJson(const StatusReport& report);

}  // namespace vorkel::control
