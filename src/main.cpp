#include "gui/shell/entry.h"

int main(int argc, char** argv) {
    return vorkel::gui::RunVorkel(argc, argv);
}
