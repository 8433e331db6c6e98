#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace vorkel::desktop {

// One monitor of the desktop. `geometry` is in device pixels of the virtual desktop: its size is
// the size a wallpaper for this monitor is composed at.
struct Monitor {
    QString name;  // RandR monitor or output name, sway output name, QScreen name
    QRect geometry;
    double devicePixelRatio = 1.0;
    bool primary = false;

    friend bool operator==(const Monitor&, const Monitor&) = default;
};

using MonitorList = QList<Monitor>;

// The one rule from a screen's logical size to its device pixels: each side times `ratio`
// (taken as 1 when not above 0), rounded; empty for an empty size.
QSize DevicePixelSize(QSize logical, double ratio);

// The monitors Qt knows (needs a QGuiApplication): each screen's geometry times its pixel ratio.
MonitorList ScreenMonitors();

// The primary screen's size in device pixels, by DevicePixelSize; empty without a screen.
QSize PrimaryScreenSize();

// Plain X11 and the X11 desktops: the RandR monitors of `display` (empty: $DISPLAY), which include
// monitors made with "xrandr --setmonitor". Empty, with the reason in `why`, when the server cannot
// be reached or has no RandR 1.5.
MonitorList X11Monitors(const QString& display, QString* why);

// sway: its active outputs ("swaymsg -t get_outputs"), sized by their current mode; the focused
// output is the primary one.
MonitorList SwayOutputs(QString* why);

// The monitors listed in `json`, the answer of "swaymsg -t get_outputs".
MonitorList SwayOutputsFromJson(const QByteArray& json);

// The primary monitor first, then the others from left to right and top to bottom; exactly one
// is primary (the first when none was marked).
MonitorList OrderedMonitors(MonitorList monitors);

// The rectangle that holds every monitor.
QRect VirtualDesktop(const MonitorList& monitors);

}  // namespace vorkel::desktop
