// The window program: Vorkel in the tray with its window, started by the `vorkel` launcher.
#include "gui/shell/entry.h"

int main(int argc, char** argv) {
    return vorkel::gui::RunVorkel(argc, argv);
}
