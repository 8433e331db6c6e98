#include "gui/shell/entry.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>

#include "core/app/single_instance.h"
#include "gui/shell/main_window.h"

namespace vorkel::gui {
namespace {

int ShowError(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.exec();
    return 1;
}

}  // namespace

int RunVorkel(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorkel"));
    QApplication::setDesktopFileName(QStringLiteral("vorkel"));
    QApplication::setQuitOnLastWindowClosed(false);

    app::SingleInstance instance;
    switch (instance.acquire()) {
        case app::SingleInstance::Status::Acquired:
            break;
        case app::SingleInstance::Status::AnotherCopyRuns:
            return ShowError(QStringLiteral("Error"), QStringLiteral("Vorkel already runs"));
        case app::SingleInstance::Status::Failed:
            return ShowError(QStringLiteral("Vorkel"), instance.errorString());
    }

    TForm_main form;
    if (const IoResult started = form.StartUp(); !started) {
        return ShowError(QStringLiteral("Vorkel"), started.error);
    }
    // Log-out asks like a close: a visible window hides and refuses once, a hidden one agrees.
    // The session then ends the program without the closing step.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager& manager) {
                         if (!form.FormCloseQuery() && manager.allowsInteraction()) {
                             manager.cancel();
                         }
                     });
    return QApplication::exec();
}

}  // namespace vorkel::gui
