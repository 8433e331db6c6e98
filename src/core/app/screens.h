#pragma once

#include "core/desktop/monitors.h"

// Screens as the window measures them for the session: one rule for a screen's device pixels.
namespace vorkel::app {

using desktop::DevicePixelSize;

}  // namespace vorkel::app
