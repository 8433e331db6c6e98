#pragma once

#include <QString>

// `vorkel` is a small launcher: a command for the running copy needs only the bus, so the window
// with its many libraries is a program of its own, started (exec'd) in the launcher's place.
namespace vorkel::control {

// The window program's file name.
inline constexpr char kWindowProgramName[] = "vorkel-window";
// The environment variable that tells the window program which launcher started it (its run at
// log-on and its restarts name the launcher, the program users know).
inline constexpr char kLauncherVariable[] = "VORKEL_LAUNCHER";

// Where the window program of the launcher at `launcherPath` is: beside it (the build tree), or
// in the installed libexec folder ("../libexec/vorkel/vorkel-window"). Empty when neither holds
// an executable file.
QString WindowProgramOf(const QString& launcherPath);

// Runs the window program in this process's place with these arguments (argv[0] kept, so that
// the process is still called as it was started), after setting kLauncherVariable. Returns only
// when it could not, with the reason.
QString ExecWindowProgram(char** argv);

}  // namespace vorkel::control
