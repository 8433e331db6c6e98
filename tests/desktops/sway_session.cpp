/*
 * Starts a headless sway for a test session and waits until its sockets exist. It writes a config
 * with one headless output per requested size, placed side by side, and optionally a top bar with
 * the tray. Under root it runs sway through setpriv as the user nobody, after giving that user the
 * runtime folder. The wlroots variables are set on the session before the component starts.
 * SWAYSOCK and WAYLAND_DISPLAY are set only once both sockets have appeared.
 */
#include "sway_session.h"

#include <pwd.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include "core/common/atomic_file.h"

namespace vorkel::desktop::testing {

bool StartSway(DesktopSession& session, const QList<QSize>& outputs, QString* why, bool bar) {
    const QString sway = FindTool(QStringLiteral("sway"));
    if (sway.isEmpty()) {
        *why = QStringLiteral("sway is not installed (package sway)");
        return false;
    }
    // Xwayland is turned off, so sway starts no X server beside itself.
    QString config = QStringLiteral("xwayland disable\n");
    if (bar) {
        config += QStringLiteral("bar {\n  position top\n  tray_output *\n}\n");
    }
    // x sums the widths so far: sizes 640x480 and 800x600 place HEADLESS-1 at 0 0 and HEADLESS-2
    // at 640 0, with their tops aligned.
    int x = 0;
    for (int i = 0; i < outputs.size(); ++i) {
        config += QStringLiteral("output HEADLESS-%1 mode %2x%3 position %4 0\n")
                      .arg(i + 1)
                      .arg(outputs[i].width())
                      .arg(outputs[i].height())
                      .arg(x);
        x += outputs[i].width();
    }
    const QString configFile = session.path(QStringLiteral("sway.config"));
    if (const IoResult written = WriteFileAtomically(configFile, config.toUtf8()); !written) {
        *why = written.error;
        return false;
    }
    // Others may read the config because, under root, sway runs as nobody and must open it.
    QFile::setPermissions(configFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);

    const QString runtime = session.path(QStringLiteral("sway-runtime"));
    QDir().mkpath(runtime);
    QString program = sway;
    QStringList arguments{QStringLiteral("-c"), configFile};
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        const QString setpriv = FindTool(QStringLiteral("setpriv"));
        if (!nobody || setpriv.isEmpty()) {
            *why = QStringLiteral(
                "sway refuses root, and there is no user \"nobody\" or no setpriv "
                "(package util-linux) to run it as another user");
            return false;
        }
        // nobody must own the runtime folder to create sway's sockets there.
        if (::chown(QFile::encodeName(runtime).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            *why = QStringLiteral("cannot give %1 to nobody").arg(runtime);
            return false;
        }
        // setpriv switches the real and effective ids to nobody and drops root's groups; the --
        // ends setpriv's own options, so -c reaches sway.
        arguments = QStringList{QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                                QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                                QStringLiteral("--clear-groups"), QStringLiteral("--"), sway} +
                    arguments;
        program = setpriv;
    }
    // The runtime folder is made owner-only, as the XDG base directory rules ask of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    session.setVariable("XDG_RUNTIME_DIR", runtime);
    session.setVariable("WLR_BACKENDS", QStringLiteral("headless"));
    session.setVariable("WLR_HEADLESS_OUTPUTS", QString::number(outputs.size()));
    session.setVariable("WLR_LIBINPUT_NO_DEVICES", QStringLiteral("1"));
    session.setVariable("WLR_RENDERER", QStringLiteral("pixman"));
    if (!session.startComponent(program, arguments, why)) {
        return false;
    }
    // sway makes its IPC socket once the outputs exist.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        const QDir folder(runtime);
        // QDir::System is what lists sockets, which are not regular files.
        const QStringList ipc = folder.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
        const QStringList wayland = folder.entryList({QStringLiteral("wayland-*")}, QDir::System);
        QStringList sockets;
        for (const QString& name : wayland) {
            // Lock files share the wayland- prefix with the socket and are skipped.
            if (!name.endsWith(QStringLiteral(".lock"))) {
                sockets << name;
            }
        }
        if (!ipc.isEmpty() && !sockets.isEmpty()) {
            session.setVariable("SWAYSOCK", folder.filePath(ipc.constFirst()));
            // SWAYSOCK is a full path, while WAYLAND_DISPLAY is the bare socket name that clients
            // look up in XDG_RUNTIME_DIR.
            session.setVariable("WAYLAND_DISPLAY", sockets.constFirst());
            return true;
        }
        QThread::msleep(50);
    }
    *why = QStringLiteral("sway made no sockets within 30 s:\n") + session.logs();
    return false;
}

}  // namespace vorkel::desktop::testing
