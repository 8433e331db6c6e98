// "Run at StartUp": the box mirrors the autostart entry that runs this copy of the program.
#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>

#include "core/desktop/autostart_entry.h"
#include "gui/shell/main_window.h"

namespace vorkel::gui {

void TForm_main::CheckAutoRun() {
    // Ticking from code runs cbStartupClick, which then finds the entry in place.
    cbStartup->setChecked(desktop::CheckAutoRun(QCoreApplication::applicationFilePath()));
}

void TForm_main::cbStartupClick() {
    const IoResult result = cbStartup->isChecked()
                                ? desktop::WriteAutoRun(QCoreApplication::applicationFilePath())
                                : desktop::DeleteAutoRun();
    if (!result) {
        QMessageBox::critical(this, QStringLiteral("Vorkel"), result.error);
    }
}

}  // namespace vorkel::gui
