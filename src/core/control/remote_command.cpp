#include "core/control/remote_command.h"

#include <QCommandLineParser>
#include <QDir>

#include <array>

namespace vorkel::control {
namespace {

struct VerbRow {
    Verb verb;
    const char* option;
    const char* description;
};

// In the order `vorkel --help` lists them.
constexpr std::array kVerbs = {
    VerbRow{Verb::kNext, "next", "Change the wallpaper now, as \"Switch NOW!\" does."},
    VerbRow{Verb::kPrevious, "previous", "Go back to the wallpaper shown before the present one."},
    VerbRow{Verb::kPause, "pause", "Stop the scheduled changes (kept across a restart)."},
    VerbRow{Verb::kResume, "resume", "Let the scheduled changes go on."},
    VerbRow{Verb::kTogglePause, "toggle-pause", "Pause, or resume when paused."},
    VerbRow{Verb::kSet, "set", "Make FILE the wallpaper now, with the picture options in force."},
    VerbRow{Verb::kExcludeCurrent, "exclude-current",
            "Leave the picture showing out of the changes from now on."},
    VerbRow{Verb::kStatus, "status", "Print what shows now as one JSON object."},
    VerbRow{Verb::kQuit, "quit", "End the running Vorkel, as \"Exit\" does."},
};

// Qt's own options (QGuiApplication and QApplication read them) that take a value.
constexpr std::array kQtValueOptions = {
    "platform",     "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon",  "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",      "geometry",           "name",          "title",  "visual",
    "qmljsdebugger"};

bool IsQtValueOption(const QString& name) {
    for (const char* option : kQtValueOptions) {
        if (name == QLatin1String(option)) {
            return true;
        }
    }
    return false;
}

// The arguments without Qt's single-dash options ("-platform offscreen", "-reverse"): Qt takes
// those; they are neither commands nor faults.
QStringList WithoutQtOptions(const QStringList& arguments) {
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a.size() > 2 && a.startsWith(u'-') && a[1] != u'-') {
            const QString name = a.mid(1).section(u'=', 0, 0);
            if (IsQtValueOption(name) && !a.contains(u'=')) {
                ++i;
            }
            continue;
        }
        out << a;
    }
    return out;
}

ParsedArguments Bad(const QString& why) {
    return {ParsedArguments::Kind::kBad, {}, why};
}

}  // namespace

ParsedArguments ParseArguments(const QStringList& arguments, const QString& workingFolder) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Vorkel, a wallpaper manager. Without a command it starts in the system tray, or shows the "
        "window of the Vorkel that runs. A command goes to the Vorkel that runs; all but --status "
        "and --quit start one first when none runs."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    for (const VerbRow& row : kVerbs) {
        const QString name = QLatin1String(row.option);
        parser.addOption(row.verb == Verb::kSet
                             ? QCommandLineOption(name, QString::fromUtf8(row.description),
                                                  QStringLiteral("FILE"))
                             : QCommandLineOption(name, QString::fromUtf8(row.description)));
    }
    const QCommandLineOption monitor(
        QStringLiteral("monitor"), QStringLiteral("With --next or --previous: only this monitor."),
        QStringLiteral("NAME"));
    parser.addOption(monitor);

    if (!parser.parse(QStringList{QStringLiteral("vorkel")} + WithoutQtOptions(arguments))) {
        return Bad(parser.errorText());
    }
    if (parser.isSet(help)) {
        return {ParsedArguments::Kind::kHelp, {}, parser.helpText()};
    }
    if (parser.isSet(version)) {
        return {ParsedArguments::Kind::kVersion, {}, {}};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Bad(QStringLiteral("Unexpected argument: ") + parser.positionalArguments().first());
    }
    std::optional<RemoteCommand> command;
    const char* chosen = nullptr;
    for (const VerbRow& row : kVerbs) {
        if (!parser.isSet(QLatin1String(row.option))) {
            continue;
        }
        if (command) {
            return Bad(QStringLiteral("One command at a time: --%1 and --%2")
                           .arg(QLatin1String(chosen), QLatin1String(row.option)));
        }
        command = RemoteCommand{row.verb, {}, {}};
        chosen = row.option;
    }
    if (!command) {
        if (parser.isSet(monitor)) {
            return Bad(QStringLiteral("--monitor goes with --next or --previous"));
        }
        return {};
    }
    if (parser.isSet(monitor)) {
        if (command->verb != Verb::kNext && command->verb != Verb::kPrevious) {
            return Bad(QStringLiteral("--monitor goes with --next or --previous"));
        }
        command->monitor = parser.value(monitor);
        if (command->monitor.isEmpty()) {
            return Bad(QStringLiteral("--monitor needs a monitor's name"));
        }
    }
    if (command->verb == Verb::kSet) {
        const QString path = parser.value(QStringLiteral("set"));
        if (path.isEmpty()) {
            return Bad(QStringLiteral("--set needs a picture file"));
        }
        command->path = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path));
    }
    return {ParsedArguments::Kind::kCommand, *command, {}};
}

bool WantsRunningCopy(Verb verb) {
    return verb != Verb::kStatus && verb != Verb::kQuit;
}

}  // namespace vorkel::control
