#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include "desktop_session.h"

namespace vorkel::desktop::testing {

// Headless sway with one output per entry of `outputs` (HEADLESS-1, HEADLESS-2, ... side by side),
// drawn in software. sway refuses to run as root, so a root test runs it as the unprivileged user
// "nobody" with a runtime folder of its own. Sets WAYLAND_DISPLAY and SWAYSOCK in `session`.
// With `bar`, swaybar runs at the top with its tray (it is the tray host and watcher).
bool StartSway(DesktopSession& session, const QList<QSize>& outputs, QString* why,
               bool bar = false);

}  // namespace vorkel::desktop::testing
