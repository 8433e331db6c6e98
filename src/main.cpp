// The launcher: a command for the running copy (or --help, --version) is carried out here with
// the core application and the session bus only; a plain start becomes the window program.
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include "core/control/command_line.h"
#include "core/control/remote_command.h"
#include "core/control/window_program.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (vorkel::control::ParseArguments(arguments, {}).kind !=
        vorkel::control::ParsedArguments::Kind::kStart) {
        const QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("vorkel"));
        return vorkel::control::RunCommandLine(QCoreApplication::arguments().mid(1),
                                               QCoreApplication::applicationFilePath(),
                                               QStringLiteral(VORKEL_VERSION_TEXT));
    }
    const QString why = vorkel::control::ExecWindowProgram(argv);
    std::fprintf(stderr, "vorkel: %s\n", why.toLocal8Bit().constData());
    return 127;
}
