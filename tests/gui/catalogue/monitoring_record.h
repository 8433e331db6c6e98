#pragma once

#include <QString>

namespace vorkel::gui::test {

// The catalogue's records of a Monitoring category `name` watching `folder` (folder id 1, no
// pictures yet), followed by a blank line.
inline QString MonitoringRecord(const QString& name, const QString& folder) {
    return QStringLiteral(
               "[category: %1]\r\n"
               "directory 1=1\r\n"
               "category description=n0s0m1#\r\n\r\n"
               "[directory: 1]\r\n"
               "category description=n0s0m0#\r\n"
               "directory name=%2\r\n\r\n")
        .arg(name, folder);
}

}  // namespace vorkel::gui::test
