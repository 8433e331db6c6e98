/*
 * Adds RandR 1.5 monitors to an X server over a connection opened in the constructor and closed in
 * the destructor. Each add call announces version 1.5, interns the monitor's name as an atom and
 * sends a checked SetMonitor request built from iovecs, so its length comes from this monitor and
 * its output list. Only the first call on an object attaches the screen's outputs; later calls
 * send monitors with none. A refusal from the server is reported in `why`.
 */
#include "randr_monitors.h"

#include <sys/uio.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <memory>

#include <QFile>
#include <QList>

namespace vorkel::desktop::testing {

RandrMonitors::RandrMonitors(const QString& display)
    : conn_(xcb_connect(QFile::encodeName(display).constData(), nullptr)) {}

RandrMonitors::~RandrMonitors() {
    xcb_disconnect(conn_);
}

bool RandrMonitors::add(const QString& name, QRect geometry, bool primary, QString* why) {
    if (xcb_connection_has_error(conn_)) {
        *why = QStringLiteral("cannot connect to the X server");
        return false;
    }
    // RandR takes the client's version before it accepts 1.5 requests such as SetMonitor; the
    // reply is only freed.
    std::free(xcb_randr_query_version_reply(conn_, xcb_randr_query_version(conn_, 1, 5), nullptr));
    const QByteArray atomName = name.toUtf8();
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            conn_, xcb_intern_atom(conn_, 0, std::uint16_t(atomName.size()), atomName.constData()),
            nullptr),
        &std::free);
    if (!atom) {
        *why = QStringLiteral("cannot make the atom %1").arg(name);
        return false;
    }
    // With no monitor of its own an output keeps its automatic monitor: the first monitor added
    // takes the screen's outputs, as "xrandr --setmonitor NAME GEOMETRY OUTPUT" does.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
    QList<xcb_randr_output_t> outputs;
    // outputsTaken_ is set even when the resources reply fails, so the outputs are looked up at
    // most once per object.
    if (!outputsTaken_) {
        std::unique_ptr<xcb_randr_get_screen_resources_current_reply_t, decltype(&std::free)>
            resources(xcb_randr_get_screen_resources_current_reply(
                          conn_, xcb_randr_get_screen_resources_current(conn_, root), nullptr),
                      &std::free);
        if (resources) {
            const xcb_randr_output_t* list =
                xcb_randr_get_screen_resources_current_outputs(resources.get());
            const int count =
                xcb_randr_get_screen_resources_current_outputs_length(resources.get());
            for (int i = 0; i < count; ++i) {
                outputs << list[i];
            }
        }
        outputsTaken_ = true;
    }
    xcb_randr_monitor_info_t info{};
    info.name = atom->atom;
    info.primary = primary ? 1 : 0;
    info.automatic = 0;
    // nOutput must match the list sent in parts[4], which is empty for every monitor after the
    // first.
    info.nOutput = std::uint16_t(outputs.size());
    info.x = std::int16_t(geometry.x());
    info.y = std::int16_t(geometry.y());
    info.width = std::uint16_t(geometry.width());
    info.height = std::uint16_t(geometry.height());
    // The size in millimetres is a quarter of the pixel size: 320 by 240 gives 80 by 60 mm.
    info.width_in_millimeters = std::uint32_t(geometry.width() / 4);
    info.height_in_millimeters = std::uint32_t(geometry.height() / 4);
    // The request is put together here: libxcb 1.15's xcb_randr_set_monitor computes its length
    // from memory past the monitor (random "request too long" or an assertion).
    static const xcb_protocol_request_t request = {3, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
    xcb_randr_set_monitor_request_t header{};
    header.window = root;
    iovec parts[5];
    parts[2].iov_base = &header;
    parts[2].iov_len = sizeof(header);
    parts[3].iov_base = &info;
    parts[3].iov_len = sizeof(info);
    parts[4].iov_base = outputs.data();
    parts[4].iov_len = sizeof(xcb_randr_output_t) * std::size_t(outputs.size());
    const xcb_void_cookie_t cookie{
        xcb_send_request(conn_, XCB_REQUEST_CHECKED, parts + 2, &request)};
    // Sending checked lets xcb_request_check wait for the server's answer, so a refused monitor
    // shows here rather than as a later error event.
    if (xcb_generic_error_t* error = xcb_request_check(conn_, cookie)) {
        *why = QStringLiteral("RandR refused the monitor %1 (error %2)")
                   .arg(name)
                   .arg(error->error_code);
        std::free(error);
        return false;
    }
    return true;
}

}  // namespace vorkel::desktop::testing
