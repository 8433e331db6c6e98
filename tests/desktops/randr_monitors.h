#pragma once

#include <QRect>
#include <QString>

#include <memory>

struct xcb_connection_t;

namespace vorkel::desktop::testing {

// Monitors added to an X server the way "xrandr --setmonitor NAME GEOMETRY none" adds them
// (RandR 1.5), on a connection held for this object's lifetime.
class RandrMonitors {
  public:
    explicit RandrMonitors(const QString& display);
    ~RandrMonitors();
    RandrMonitors(const RandrMonitors&) = delete;
    RandrMonitors& operator=(const RandrMonitors&) = delete;

    // Adds (or replaces) monitor `name` covering `geometry`; false with the reason in `why`.
    bool add(const QString& name, QRect geometry, bool primary, QString* why);

  private:
    xcb_connection_t* conn_ = nullptr;
    bool outputsTaken_ = false;
};

}  // namespace vorkel::desktop::testing
