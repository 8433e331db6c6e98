#pragma once

#include <QString>
#include <QStringList>

// `vorkel` with a command, --help or --version: what the program does before any window, with
// only a QCoreApplication.
namespace vorkel::control {

// Carries out the command line `arguments` (without the program's name), which ParseArguments
// did not read as a plain start: prints the help or the version (`version`), says what is wrong
// with bad arguments, or sends the command to the running copy over the session bus, starting
// `program` first when none runs and the command wants one (WantsRunningCopy). Prints the
// output to standard output and the reason of a refusal to standard error; returns the exit code.
// A QCoreApplication must exist.
int RunCommandLine(const QStringList& arguments, const QString& program, const QString& version);

}  // namespace vorkel::control
