#pragma once

#include <QDateTime>
#include <QString>

namespace vorkel::history {

// One change of the wallpaper as the history keeps it: when, on which monitor, which picture
// (its path) and from which category. An empty monitor is the whole desktop: one picture on
// every monitor.
struct Entry {
    QDateTime time;
    QString monitor;
    QString picture;
    QString category;

    friend bool operator==(const Entry&, const Entry&) = default;
};

// An entry as the history's page lists it: whether its picture is missing is asked of the file
// system when the list is made, never stored.
struct ListedEntry {
    Entry entry;
    bool missing = false;
};

}  // namespace vorkel::history
