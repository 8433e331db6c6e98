#include "core/control/window_program.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vorkel::control {

QString WindowProgramOf(const QString& launcherPath) {
    const QDir folder = QFileInfo(launcherPath).absoluteDir();
    const QString name = QLatin1String(kWindowProgramName);
    for (const QString& candidate :
         {folder.filePath(name),
          QDir::cleanPath(folder.filePath(QStringLiteral("../libexec/vorkel/") + name))}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable()) {
            return candidate;
        }
    }
    return {};
}

QString ExecWindowProgram(char** argv) {
    const QString launcher = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString window = WindowProgramOf(launcher);
    if (window.isEmpty()) {
        return QStringLiteral("The window program %1 is not beside %2 nor in ../libexec/vorkel/")
            .arg(QLatin1String(kWindowProgramName), launcher);
    }
    ::setenv(kLauncherVariable, launcher.toLocal8Bit().constData(), 1);
    const QByteArray path = window.toLocal8Bit();
    ::execv(path.constData(), argv);
    return QStringLiteral("%1 could not be started: %2")
        .arg(window, QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace vorkel::control
