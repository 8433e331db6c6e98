#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QString>

#include "core/control/remote_command.h"

// The bus side of `vorkel --next`, `--status` and the others: the command sent to the running
// copy over the session bus and its outcome made an exit code and a text. No widgets: the client
// needs only a QCoreApplication.
namespace vorkel::control {

struct ClientOutcome {
    ExitCode code = kDone;
    QByteArray output;  // for standard output as it is (--status: the JSON line with its break)
    QString message;    // for standard error, one line without a break; empty when done
};

// Whether a copy of Vorkel owns its name on `bus`.
bool VorkelRuns(const QDBusConnection& bus);

// Waits, an event loop running (a QCoreApplication is needed), until a copy owns the name (one
// just started takes a moment); false when none does within `timeoutMs`.
bool WaitUntilVorkelRuns(const QDBusConnection& bus, int timeoutMs);

// Carries `command` out on the copy that owns the name, waiting for its answer: Next, Previous
// and SetPicture answer once the wallpaper is set, so they wait up to two minutes, the others up
// to 25 seconds. --toggle-pause reads Paused and sends Pause or Resume; --status reads every
// property and gives StatusJson. No copy: kNotRunning, "Vorkel is not running" (starting one
// first is the caller's part, see WantsRunningCopy). A refusal: kRefused with its reason.
ClientOutcome SendCommand(const QDBusConnection& bus, const RemoteCommand& command);

}  // namespace vorkel::control
