#include <QCoreApplication>
#include <QStringList>

#include "core/control/command_line.h"
#include "core/control/remote_command.h"
#include "gui/shell/entry.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // A command for the running copy, --help or --version builds no window: the core application
    // and the session bus are all it needs.
    if (vorkel::control::ParseArguments(arguments, {}).kind !=
        vorkel::control::ParsedArguments::Kind::kStart) {
        const QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("vorkel"));
        return vorkel::control::RunCommandLine(QCoreApplication::arguments().mid(1),
                                               QCoreApplication::applicationFilePath(),
                                               QStringLiteral(VORKEL_VERSION_TEXT));
    }
    return vorkel::gui::RunVorkel(argc, argv);
}
