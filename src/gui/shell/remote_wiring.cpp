// The tray's "Previous wallpaper" and "Pause changes", and the door for commands from outside
// the window (`vorkel --next`, org.vorkel.Vorkel1 on the session bus).
#include <QAction>
#include <QDBusConnection>
#include <QDebug>
#include <QMessageBox>

#include "core/app/remote_control.h"
#include "core/app/session.h"
#include "gui/editing/catalogue_actions.h"
#include "gui/editing/edit_runner.h"
#include "gui/shell/main_window.h"
#include "gui/shell/tray.h"
#include "gui/widgets/failure_box.h"
#include "gui/widgets/status_panels.h"

namespace vorkel::gui {

void TForm_main::ConnectPauseAndPrevious() {
    TrayController& tray = *tray_;
    connect(tray.PreviousWallpaper1, &QAction::triggered, this, [this] {
        IoResult shown = IoResult::Success();
        {
            const GateClosed closed(gate_);
            shown = session_->ShowPrevious();
        }
        if (!shown) {
            QMessageBox::information(this, QStringLiteral("Vorkel"), shown.error);
        }
    });
    // Only the user's click sets the pause; ShowPaused ticks the item without a trigger.
    connect(tray.PauseChanges1, &QAction::triggered, this,
            [this](bool checked) { ShowFailure(this, session_->SetPaused(checked)); });
    connect(session_, &app::Session::pausedChanged, tray_, &TrayController::ShowPaused);
}

void TForm_main::OpenRemoteControl() {
    tray_->ShowPaused(session_->Paused());
    if (!options_.answerCommands || remote_ != nullptr) {
        return;
    }
    remote_ = new app::RemoteControl(*session_, QDBusConnection::sessionBus(), this);
    connect(remote_, &app::RemoteControl::working, this, [this](bool on) {
        if (on) {
            remoteGate_.emplace(gate_);
        } else {
            remoteGate_.reset();
        }
    });
    connect(remote_, &app::RemoteControl::quitAsked, this, &TForm_main::ExitAfterEdits);
    connect(remote_, &app::RemoteControl::shortcutRefused, this,
            [this](const QString& reason) { sbMain->setPanelText(kMessagePanel, reason); });
    if (const IoResult started = remote_->Start(); !started) {
        // The window and the tray work as ever; only commands from outside go unanswered.
        qWarning().noquote() << "Vorkel: commands from outside are not answered:" << started.error;
    }
}

void TForm_main::ExitAfterEdits() {
    // Exit during a long edit: the edit stops after its current record, saves, then the program
    // closes.
    editing_->runner().StopThen([this] { Exit1Click(); });
}

}  // namespace vorkel::gui
