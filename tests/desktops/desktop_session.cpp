/*
 * Sets up a private log-in for one test: a temporary folder holding home, XDG folders and a
 * runtime folder, a private session bus and, for a valid screen size, an Xvfb display. setVariable
 * writes each variable twice, into env_ for child processes and into processEnv_ for this process.
 * start must run before startComponent or runTool, since it builds env_ from scratch. Started
 * components log to files in the folder, which logs() gathers for failure messages, and the
 * destructor stops them in reverse start order.
 */
#include "desktop_session.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace vorkel::desktop::testing {

DesktopSession::DesktopSession() = default;

DesktopSession::~DesktopSession() {
    // takeLast pops the newest component first, and the list's shared pointer to it goes with it.
    while (!components_.isEmpty()) {
        components_.takeLast()->stop();
    }
}

bool DesktopSession::start(QSize screen, QString* why, bool busForEveryUser) {
    if (!dir_.isValid()) {
        *why = QStringLiteral("cannot make a temporary folder");
        return false;
    }
    // Readable by every user: sway's components run as an unprivileged user and read files below.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                           QFile::ExeGroup);
    for (const char* folder : {"home/.config", "home/.local/share", "home/.cache", "runtime"}) {
        QDir().mkpath(path(QLatin1String(folder)));
    }
    // The runtime folder is owner-only, as XDG_RUNTIME_DIR is required to be.
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!bus_.start(why, busForEveryUser)) {
        return false;
    }
    // An invalid size such as QSize() skips Xvfb; the caller then sets DISPLAY itself, as
    // useDummyXorg does for the dummy Xorg server.
    if (screen.isValid() && !xvfb_.start(screen, why)) {
        return false;
    }
    // Cleared so components see only these four system variables plus the session's own.
    env_ = QProcessEnvironment();
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const char* kept : {"PATH", "LANG", "LC_ALL", "TZ"}) {
        if (system.contains(QLatin1String(kept))) {
            env_.insert(QLatin1String(kept), system.value(QLatin1String(kept)));
        }
    }
    setVariable("HOME", home());
    setVariable("XDG_CONFIG_HOME", home() + QStringLiteral("/.config"));
    setVariable("XDG_DATA_HOME", home() + QStringLiteral("/.local/share"));
    setVariable("XDG_CACHE_HOME", home() + QStringLiteral("/.cache"));
    setVariable("XDG_RUNTIME_DIR", runtimeDir());
    setVariable("DBUS_SESSION_BUS_ADDRESS", bus_.address());
    setVariable("NO_AT_BRIDGE", QStringLiteral("1"));  // no accessibility bus to look for
    if (screen.isValid()) {
        setVariable("DISPLAY", xvfb_.display());
    }
    // Unset only in this process: env_ started empty, so children never had these.
    for (const char* gone : {"WAYLAND_DISPLAY", "SWAYSOCK", "XDG_CURRENT_DESKTOP",
                             "DESKTOP_SESSION", "SESSION_MANAGER", "XDG_CONFIG_DIRS"}) {
        processEnv_.unset(gone);
    }
    return true;
}

void DesktopSession::setVariable(const char* name, const QString& value) {
    env_.insert(QLatin1String(name), value);
    processEnv_.set(name, value);
}

HelperProcess* DesktopSession::startComponent(const QString& program, const QStringList& arguments,
                                              QString* why) {
    auto component = std::make_shared<HelperProcess>();
    // Example: a program of /usr/bin/caja with two components already started logs to caja-2.log.
    const QString log = path(
        QStringLiteral("%1-%2.log").arg(QFileInfo(program).fileName()).arg(components_.size()));
    QProcess& process = component->process();
    process.setProcessEnvironment(env_);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(log);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    // On failure the component is not kept, and the shared pointer frees it on return.
    if (!process.waitForStarted(10000)) {
        *why = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return nullptr;
    }
    logFiles_ << log;
    components_ << component;
    return component.get();
}

QString DesktopSession::runTool(const QString& program, const QStringList& arguments,
                                QByteArray* output) const {
    QProcess tool;
    tool.setProcessEnvironment(env_);
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    // After the 20 s limit the tool is killed and given up to 5 s more to end.
    if (!tool.waitForFinished(20000)) {
        tool.kill();
        tool.waitForFinished(5000);
        return QStringLiteral("%1 did not finish within 20 s").arg(program);
    }
    // A crash or non-zero exit yields standard error followed by standard output; `output` is
    // filled only on success.
    if (tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0) {
        if (output != nullptr) {
            *output = tool.readAllStandardOutput();
        }
        return {};
    }
    return QStringLiteral("%1 failed: %2%3")
        .arg(program, QString::fromLocal8Bit(tool.readAllStandardError()),
             QString::fromLocal8Bit(tool.readAllStandardOutput()));
}

QString DesktopSession::logs() const {
    QString all;
    for (const QString& log : logFiles_) {
        QFile file(log);
        if (file.open(QIODevice::ReadOnly)) {
            // Only the last 4000 bytes of each log are kept; logs that cannot be opened are
            // skipped.
            all += QStringLiteral("--- %1\n").arg(log) +
                   QString::fromLocal8Bit(file.readAll().right(4000));
        }
    }
    return all;
}

// Programs are tried in list order; an empty list yields an empty string.
QString FindFirstTool(const QStringList& programs) {
    for (const QString& program : programs) {
        if (const QString found = FindTool(program); !found.isEmpty()) {
            return found;
        }
    }
    return {};
}

}  // namespace vorkel::desktop::testing
