#pragma once

#include "core/desktop/detection.h"

namespace vorkel::desktop {

// How Vorkel hands a wallpaper to each desktop when there are several monitors.
struct BackendAbilities {
    bool perMonitorFiles;  // one file per monitor, each told to the desktop for its monitor
    bool spanning;         // one bitmap of the whole virtual desktop, each monitor's region apart
    bool forgetsAtLogOut;  // the desktop keeps no wallpaper across log-ins: put back at start-up
};

// The table of abilities. A desktop with neither per-monitor files nor spanning gets the primary
// monitor's composition, which it shows on every monitor.
BackendAbilities AbilitiesOf(DesktopKind kind);

}  // namespace vorkel::desktop
