/*
 * Runs a desktop's command-line tool with no input and a time limit, and turns its outcome into an
 * error text that is empty on success. The process is waited for in three steps, start, finish
 * and, after a kill, a final wait, each bounded by the same timeout.
 */
#include "core/desktop/run_tool.h"

#include <QProcess>

namespace vorkel::desktop {

QString RunToolError(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    // Separate channels keep stderr apart so it can be preferred over stdout in the reason.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs)) {
        return QStringLiteral("Cannot run %1: %2").arg(program, process.errorString());
    }
    // Each wait uses the full timeout, so with the default 10000 the call can take up to about 30
    // seconds.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(timeoutMs);
        // Integer division: a timeout of 1500 ms is reported as 1 second.
        return QStringLiteral("%1 did not finish within %2 seconds")
            .arg(program)
            .arg(timeoutMs / 1000);
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        return {};
    }
    // stderr is preferred; output that is only whitespace counts as nothing.
    QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (said.isEmpty()) {
        said = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }
    if (said.isEmpty()) {
        said =
            process.exitStatus() == QProcess::CrashExit
                ? QStringLiteral("%1 crashed").arg(program)
                : QStringLiteral("%1 ended with exit code %2").arg(program).arg(process.exitCode());
    }
    return said;
}

}  // namespace vorkel::desktop
