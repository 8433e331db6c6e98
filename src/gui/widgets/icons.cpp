#include "gui/widgets/icons.h"

#include <QFile>
#include <QString>

// The resources live in a static library, so they are registered by hand.
static void RegisterResources() {
    Q_INIT_RESOURCE(resources);
}

namespace vorkel::gui {

void InitResources() {
    static const bool done = [] {
        RegisterResources();
        return true;
    }();
    Q_UNUSED(done);
}

QIcon ListIcon(const char* list, int index) {
    const QString path = QStringLiteral(":/icons/") + QLatin1String(list) + QLatin1Char('_') +
                         QString::number(index) + QStringLiteral(".svg");
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QIcon ProgramIcon() {
    const QString path = QStringLiteral(":/icons/vorkel.svg");
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

}  // namespace vorkel::gui
