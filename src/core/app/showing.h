#pragma once

#include <QString>

namespace vorkel::app {

// What one monitor shows: the picture Vorkel put there and the composed file the desktop was
// given for it.
struct Showing {
    QString monitor;        // the monitor's name
    QString picture;        // the picture's own file; empty before Vorkel showed one
    QString wallpaperFile;  // Vorkel.bmp, or Vorkel-<monitor>.bmp where each monitor has its own
    friend bool operator==(const Showing&, const Showing&) = default;
};

}  // namespace vorkel::app
