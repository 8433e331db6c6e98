// The change timer in the window: every tick asks whether a change is due; "Switch NOW!" changes
// at once; a new period restarts the count.
#include <QComboBox>
#include <QTimer>

#include <QMessageBox>

#include "core/schedule/change_wallpaper.h"
#include "gui/shell/main_window.h"

namespace vorkel::gui {

void TForm_main::ttChangeTimer() {
    if (scheduler->IsDue(cbChangeEvery->currentIndex())) {
        ChangeWallpaper();
    }
}

void TForm_main::SwitchNow1Click() {
    // Asked for by the user, so a failure is told (a timed change shows nothing).
    lastChangeError.clear();
    ChangeWallpaper();
    if (!lastChangeError.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Vorkel"), lastChangeError);
    }
}

void TForm_main::cbChangeEveryChange(int index) {
    WriteInteger(QStringLiteral("ChangeEvery"), index);
    StoreChangeTime();
}

}  // namespace vorkel::gui
