#include "gui/shell/entry.h"

#include <QApplication>
#include <QTextStream>

namespace vorkel::gui {

int RunVorkel(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorkel"));
    QTextStream(stdout) << "Vorkel: the main window is not built yet; the core libraries and "
                           "vorkel-compose are.\n";
    return 0;
}

}  // namespace vorkel::gui
