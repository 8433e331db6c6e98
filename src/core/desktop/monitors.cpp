/*
 * Gathers the monitor layout from one of three sources, Qt's screens, the X server's RandR 1.5
 * monitors over xcb, or sway's output JSON, and turns each into Monitor entries whose geometry is
 * in device pixels. Every source ends in OrderedMonitors, which puts the primary first and leaves
 * exactly one monitor marked primary; VirtualDesktop then gives the rectangle that bounds them.
 * xcb replies are malloc'd structures owned by Reply pointers, and the connection is owned by a
 * pointer whose Disconnect deleter closes it on every return path.
 */
#include "core/desktop/monitors.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>

#include "core/desktop/run_tool.h"

namespace vorkel::desktop {

namespace {

// Deleter for the connection's unique_ptr, so the early returns after a connection or RandR error
// still disconnect.
struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// xcb reply structures are allocated with malloc and must be released with free; Reply binds that
// deleter to each one.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Sends the request and waits for its reply at once, one round trip per monitor; gives an empty
// name when the reply does not come.
QString AtomName(xcb_connection_t* c, xcb_atom_t atom) {
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr), &std::free);
    if (!reply) {
        return {};
    }
    return QString::fromUtf8(xcb_get_atom_name_name(reply.get()),
                             xcb_get_atom_name_name_length(reply.get()));
}

}  // namespace

// A ratio of 0 or below counts as 1; e.g. 1280x720 at 1.5 gives 1920x1080, each side rounded by
// toSize.
QSize DevicePixelSize(QSize logical, double ratio) {
    if (logical.isEmpty()) {
        return {};
    }
    return (QSizeF(logical) * (ratio > 0 ? ratio : 1.0)).toSize();
}

QSize PrimaryScreenSize() {
    // qGuiApp is null when no QGuiApplication exists, and then the size is empty instead of
    // querying screens.
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen != nullptr ? DevicePixelSize(screen->size(), screen->devicePixelRatio())
                             : QSize();
}

MonitorList ScreenMonitors() {
    MonitorList monitors;
    if (!qGuiApp) {
        return monitors;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    const auto screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        const double ratio = screen->devicePixelRatio();
        const QRect logical = screen->geometry();
        // Position and size are both scaled by the screen's own ratio, e.g. a screen at logical x
        // 1920 with ratio 2.0 starts at device x 3840.
        monitors.append({screen->name(),
                         QRect(QPoint(qRound(logical.x() * ratio), qRound(logical.y() * ratio)),
                               DevicePixelSize(logical.size(), ratio)),
                         ratio, screen == primary});
    }
    return OrderedMonitors(monitors);
}

MonitorList X11Monitors(const QString& display, QString* why) {
    // An empty display name becomes nullptr, which makes xcb use $DISPLAY.
    const QByteArray name = QFile::encodeName(display);
    std::unique_ptr<xcb_connection_t, Disconnect> conn(
        xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr));
    xcb_connection_t* c = conn.get();
    if (xcb_connection_has_error(c)) {
        *why = QStringLiteral("Cannot connect to the X display %1").arg(display);
        return {};
    }
    Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr), &std::free);
    // A missing reply, or a 1.x server below 1.5, lacks GetMonitors; any major version above 1 is
    // accepted.
    if (!version || (version->major_version == 1 && version->minor_version < 5)) {
        *why = QStringLiteral("The X server has no RandR 1.5 monitors");
        return {};
    }
    // Monitors are listed for the first screen's root window only.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The third argument 1 asks for active monitors only.
    Reply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr), &std::free);
    if (!reply) {
        *why = QStringLiteral("The X server did not list its monitors");
        return {};
    }
    MonitorList monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* info = it.data;
        // RandR geometry is already in pixels, so each X11 monitor gets ratio 1.0.
        monitors.append({AtomName(c, info->name),
                         QRect(info->x, info->y, info->width, info->height), 1.0,
                         info->primary != 0});
    }
    return OrderedMonitors(monitors);
}

MonitorList SwayOutputsFromJson(const QByteArray& json) {
    MonitorList monitors;
    const QJsonArray outputs = QJsonDocument::fromJson(json).array();
    for (const QJsonValue& value : outputs) {
        const QJsonObject output = value.toObject();
        // An output without an "active" key counts as active, since toBool defaults to true.
        if (!output.value(QStringLiteral("active")).toBool(true)) {
            continue;
        }
        const QJsonObject rect = output.value(QStringLiteral("rect")).toObject();
        const QJsonObject mode = output.value(QStringLiteral("current_mode")).toObject();
        const double scale = output.value(QStringLiteral("scale")).toDouble(1.0);
        // The position is in sway's logical units, the size is the mode's pixels.
        int width = mode.value(QStringLiteral("width")).toInt();
        int height = mode.value(QStringLiteral("height")).toInt();
        const QString transform = output.value(QStringLiteral("transform")).toString();
        // Any transform naming 90 or 270, flipped ones included, turns the panel, so the mode's
        // sides swap; e.g. a 1920x1080 mode at 90 gives 1080x1920.
        if (transform.contains(QStringLiteral("90")) || transform.contains(QStringLiteral("270"))) {
            std::swap(width, height);
        }
        // Without a usable mode the logical rect times scale is used instead, e.g. a rect 1280
        // wide at scale 1.5 gives 1920.
        if (width <= 0 || height <= 0) {
            width = qRound(rect.value(QStringLiteral("width")).toInt() * scale);
            height = qRound(rect.value(QStringLiteral("height")).toInt() * scale);
        }
        // The logical position is scaled to pixels like the size; the focused output is marked
        // primary, and a scale of 0 or below is stored as 1.
        monitors.append(
            {output.value(QStringLiteral("name")).toString(),
             QRect(qRound(rect.value(QStringLiteral("x")).toInt() * scale),
                   qRound(rect.value(QStringLiteral("y")).toInt() * scale), width, height),
             scale > 0 ? scale : 1.0, output.value(QStringLiteral("focused")).toBool()});
    }
    return OrderedMonitors(monitors);
}

MonitorList SwayOutputs(QString* why) {
    QProcess swaymsg;
    swaymsg.setStandardInputFile(QProcess::nullDevice());
    swaymsg.start(QStringLiteral("swaymsg"),
                  {QStringLiteral("-t"), QStringLiteral("get_outputs"), QStringLiteral("-r")});
    // A timeout and a nonzero exit both count as failure; kill then stops an overrunning swaymsg
    // and is harmless on one that already ended.
    if (!swaymsg.waitForFinished(kToolTimeoutMs) || swaymsg.exitCode() != 0) {
        swaymsg.kill();
        swaymsg.waitForFinished(1000);
        *why = QStringLiteral("swaymsg did not list the outputs");
        return {};
    }
    return SwayOutputsFromJson(swaymsg.readAllStandardOutput());
}

MonitorList OrderedMonitors(MonitorList monitors) {
    // stable_sort keeps the source order of monitors with equal primary flag and origin.
    std::stable_sort(monitors.begin(), monitors.end(), [](const Monitor& a, const Monitor& b) {
        if (a.primary != b.primary) {
            return a.primary;
        }
        if (a.geometry.x() != b.geometry.x()) {
            return a.geometry.x() < b.geometry.x();
        }
        return a.geometry.y() < b.geometry.y();
    });
    // Only the first primary after sorting keeps its flag; e.g. with two marked primary, the
    // second is cleared.
    bool seen = false;
    for (Monitor& m : monitors) {
        m.primary = m.primary && !seen;
        seen = seen || m.primary;
    }
    // When none was marked, the first monitor after sorting, the leftmost then topmost, becomes
    // primary; an empty list stays empty.
    if (!seen && !monitors.isEmpty()) {
        monitors.first().primary = true;
    }
    return monitors;
}

QRect VirtualDesktop(const MonitorList& monitors) {
    // A null QRect united with a rectangle gives that rectangle, so the first monitor starts the
    // union; an empty list gives a null rect.
    QRect all;
    for (const Monitor& m : monitors) {
        all = all.united(m.geometry);
    }
    return all;
}

}  // namespace vorkel::desktop
