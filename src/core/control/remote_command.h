#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// The commands `vorkel` takes on its command line for the copy that runs, and how each ends.
namespace vorkel::control {

enum class Verb {
    kNext,            // --next [--monitor NAME]: a change now, as "Switch NOW!"
    kPrevious,        // --previous [--monitor NAME]: back to the wallpaper shown before
    kPause,           // --pause: scheduled changes stop
    kResume,          // --resume: scheduled changes go on
    kTogglePause,     // --toggle-pause
    kSet,             // --set FILE: this picture the wallpaper now
    kExcludeCurrent,  // --exclude-current: the picture showing is left out of the changes
    kStatus,          // --status: what shows, as one JSON object
    kQuit,            // --quit: the running copy ends as after "Exit"
};

struct RemoteCommand {
    Verb verb = Verb::kNext;
    QString monitor;  // --monitor, for kNext and kPrevious; empty: every monitor
    QString path;     // --set, made absolute against the caller's folder
    friend bool operator==(const RemoteCommand&, const RemoteCommand&) = default;
};

// The exit codes of a command.
enum ExitCode : int {
    kDone = 0,
    kRefused = 1,       // the running copy refused; the reason on standard error
    kBadArguments = 2,  // the command line does not read; what is wrong on standard error
    kNotRunning = 3,    // --status, --quit: no copy runs (and none is started for them)
};

// What the command line asks for: a command for the running copy, the plain start (no command:
// Vorkel starts, or brings the running copy's window up), or the help and version texts.
struct ParsedArguments {
    enum class Kind { kStart, kCommand, kHelp, kVersion, kBad };
    Kind kind = Kind::kStart;
    RemoteCommand command;  // for kCommand
    QString text;           // the help text for kHelp, what is wrong for kBad
};

// Parses the arguments after the program name. `workingFolder` makes a relative --set path
// absolute: the running copy has a folder of its own. Options Qt itself takes (-platform,
// -style, ...) are not commands and are left to Qt.
ParsedArguments ParseArguments(const QStringList& arguments, const QString& workingFolder);

// Whether a command needs no running copy to be started first (it answers "not running").
bool WantsRunningCopy(Verb verb);

}  // namespace vorkel::control
