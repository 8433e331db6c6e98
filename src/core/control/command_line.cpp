#include "core/control/command_line.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDir>
#include <QProcess>

#include <cstdio>

#include "core/control/bus_client.h"
#include "core/control/picture_argument.h"
#include "core/control/remote_command.h"

namespace vorkel::control {
namespace {

// How long a copy started for a command may take to open its door on the bus.
constexpr int kStartTimeoutMs = 30'000;

void Print(std::FILE* stream, const QByteArray& text) {
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stream);
    std::fflush(stream);
}

int Refuse(ExitCode code, const QString& message) {
    Print(stderr, message.toLocal8Bit() + '\n');
    return code;
}

// Starts Vorkel in the tray, apart from this process: its output goes nowhere, so that a
// caller reading this command's output is not held until that copy ends.
bool StartVorkel(const QString& program) {
    QProcess process;
    process.setProgram(program);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

}  // namespace

int RunCommandLine(const QStringList& arguments, const QString& program, const QString& version) {
    const ParsedArguments parsed = ParseArguments(arguments, QDir::currentPath());
    switch (parsed.kind) {
        case ParsedArguments::Kind::kHelp:
            Print(stdout, parsed.text.toLocal8Bit());
            return kDone;
        case ParsedArguments::Kind::kVersion:
            Print(stdout, QStringLiteral("Vorkel %1\n").arg(version).toLocal8Bit());
            return kDone;
        case ParsedArguments::Kind::kBad:
            return Refuse(kBadArguments,
                          parsed.text + QStringLiteral(" (vorkel --help lists the commands)"));
        case ParsedArguments::Kind::kStart:
            return Refuse(kBadArguments, QStringLiteral("No command given"));
        case ParsedArguments::Kind::kCommand:
            break;
    }
    // A file that cannot be a picture is refused here, before a copy is started for it (the copy
    // checks again: the file may change meanwhile).
    if (parsed.command.verb == Verb::kSet) {
        if (const IoResult usable = CheckPictureArgument(parsed.command.path); !usable) {
            return Refuse(kRefused, usable.error);
        }
    }
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return Refuse(kNotRunning, QStringLiteral("There is no session bus to reach Vorkel on: ") +
                                       bus.lastError().message());
    }
    if (WantsRunningCopy(parsed.command.verb) && !VorkelRuns(bus)) {
        if (!StartVorkel(program)) {
            return Refuse(kNotRunning, QStringLiteral("Vorkel could not be started: ") + program);
        }
        if (!WaitUntilVorkelRuns(bus, kStartTimeoutMs)) {
            return Refuse(kNotRunning,
                          QStringLiteral("Vorkel was started but did not answer on the session "
                                         "bus within %1 s")
                              .arg(kStartTimeoutMs / 1000));
        }
    }
    const ClientOutcome outcome = SendCommand(bus, parsed.command);
    Print(stdout, outcome.output);
    if (!outcome.message.isEmpty()) {
        Print(stderr, outcome.message.toLocal8Bit() + '\n');
    }
    return outcome.code;
}

}  // namespace vorkel::control
