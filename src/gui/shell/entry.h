#pragma once

namespace vorkel::gui {

// The entry routine: single-instance test, application set-up, the main window's start-up
// sequence and the event loop. Returns the process exit status.
int RunVorkel(int argc, char** argv);

}  // namespace vorkel::gui
