#include "helper_process.h"

#include <QStandardPaths>

namespace vorkel::desktop::testing {

bool HelperProcess::start(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& env) {
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, arguments);
    return process_.waitForStarted(10000);
}

QString HelperProcess::readLine(int timeoutMs) {
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(timeoutMs)) {
            return {};
        }
    }
    return QString::fromLocal8Bit(process_.readLine()).trimmed();
}

void HelperProcess::stop() {
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    process_.terminate();  // SIGTERM to this PID only
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString FindTool(const QString& program) {
    const QString inPath = QStandardPaths::findExecutable(program);
    if (!inPath.isEmpty()) {
        return inPath;
    }
    return QStandardPaths::findExecutable(program,
                                          {QStringLiteral("/usr/lib/x86_64-linux-gnu/xfce4/xfconf"),
                                           QStringLiteral("/usr/lib/xfce4/xfconf")});
}

}  // namespace vorkel::desktop::testing
