#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QLocale>
#include <QSize>
#include <QString>

#include "core/common/progress.h"
#include "core/imaging/picture.h"

namespace vorkel::catalogue {

// What making picture records needs from outside: the time, the locale of the date-time text, the
// measuring of a picture and where to show progress. Tests replace any of them.
struct ScanContext {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QLocale locale = QLocale::system();
    // Width and height of a picture, or why it does not load.
    std::function<imaging::PictureResult<QSize>(const QString& path)> measure =
        [](const QString& path) { return imaging::MeasurePicture(path); };
    // Where bars are shown; none when null.
    Progress* progress = nullptr;
    // Asked before each picture; true stops the scan there, keeping the records already written
    // (a user closing the program during a long scan). Never stops when null.
    std::function<bool()> stopRequested;
};

}  // namespace vorkel::catalogue
