#pragma once

#include <QIcon>

namespace vorkel::gui {

// Registers the icons and the about artwork; safe to call more than once.
void InitResources();

// Picture `index` of the image list `list` (for example "ilIcons", 4), from the program's
// resources; a blank icon while the picture is missing.
QIcon ListIcon(const char* list, int index);

// The program's own icon.
QIcon ProgramIcon();

}  // namespace vorkel::gui
