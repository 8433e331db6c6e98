#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "support/helper_process.h"
#include "support/private_bus.h"
#include "support/scoped_env.h"
#include "support/xvfb_server.h"

namespace vorkel::desktop::testing {

// A log-in of the test's own: a temporary home with its XDG folders, a private session bus and,
// for the X11 desktops, a private Xvfb. The test process itself runs in this session (its
// environment is switched for the object's lifetime), so Vorkel's core talks to the desktop the
// way it does in a real session. Components are stopped by their own PIDs.
class DesktopSession {
  public:
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Starts the bus and, with a valid `screen`, Xvfb; false with the reason in `why`. With
    // `busForEveryUser`, components running as another user may join the bus.
    bool start(QSize screen, QString* why, bool busForEveryUser = false);

    // Starts a desktop component in the session; its output goes to a log file of the session.
    // Returns null (with the reason in `why`) when it cannot be started.
    HelperProcess* startComponent(const QString& program, const QStringList& arguments,
                                  QString* why);
    // Runs a command-line tool in the session and waits for it (at most 20 s); empty on success,
    // otherwise the reason. Its standard output goes to `output` when given.
    QString runTool(const QString& program, const QStringList& arguments,
                    QByteArray* output = nullptr) const;

    // The component logs, for a failure message.
    QString logs() const;

    QString path(const QString& relative) const { return dir_.filePath(relative); }
    QString home() const { return path(QStringLiteral("home")); }
    QString runtimeDir() const { return path(QStringLiteral("runtime")); }
    QString display() const { return xvfb_.display(); }
    PrivateBus& bus() { return bus_; }
    QProcessEnvironment environment() const { return env_; }
    // Adds a variable for the components started from now on and for this process.
    void setVariable(const char* name, const QString& value);

  private:
    QTemporaryDir dir_;
    PrivateBus bus_;
    XvfbServer xvfb_;
    QProcessEnvironment env_;
    ScopedEnv processEnv_;
    QList<std::shared_ptr<HelperProcess>> components_;  // stopped last-started first
    QStringList logFiles_;
};

// The first of `programs` found in PATH or the usual helper folders, or empty.
QString FindFirstTool(const QStringList& programs);

}  // namespace vorkel::desktop::testing
