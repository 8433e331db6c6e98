/*
 * Runs a root Xorg server with the dummy driver whose RandR outputs match a list of monitor
 * rectangles. start writes a config whose virtual screen covers the rectangles' union, launches
 * Xorg through StartXServer and then calls layOut. layOut can be called again later. Each layOut
 * defines a mode per size with xrandr, adds it to DUMMYi, places every output in one call and then
 * queries so the outputs read as connected.
 */
#include "xorg_dummy.h"

#include <unistd.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "support/xvfb_server.h"

namespace vorkel::desktop::testing {

namespace {

// Unavailable checks for this driver file as well as the Xorg program.
const char kDriver[] = "/usr/lib/xorg/modules/drivers/dummy_drv.so";

// No input devices, no configuration of the machine's own; the screen is as large as the
// monitors' rectangle.
QByteArray Configuration(QRect all) {
    // The virtual screen reaches from 0,0 to the union's bottom-right corner: 640x480 at 0,0 and
    // 800x600 at 640,0 give Virtual 1440 600. The small "start" mode only begins the screen;
    // layOut gives the outputs their own modes.
    return QStringLiteral(
               "Section \"ServerFlags\"\n"
               "  Option \"AutoAddDevices\" \"false\"\n"
               "  Option \"AutoEnableDevices\" \"false\"\n"
               "  Option \"DontVTSwitch\" \"true\"\n"
               "EndSection\n"
               "Section \"Device\"\n"
               "  Identifier \"dummy\"\n"
               "  Driver \"dummy\"\n"
               "  VideoRam 65536\n"
               "EndSection\n"
               "Section \"Monitor\"\n"
               "  Identifier \"monitor\"\n"
               "  HorizSync 1.0-200.0\n"
               "  VertRefresh 1.0-200.0\n"
               "  Modeline \"start\" 12.59 320 328 376 400 240 245 246 262\n"
               "EndSection\n"
               "Section \"Screen\"\n"
               "  Identifier \"screen\"\n"
               "  Device \"dummy\"\n"
               "  Monitor \"monitor\"\n"
               "  DefaultDepth 24\n"
               "  SubSection \"Display\"\n"
               "    Depth 24\n"
               "    Modes \"start\"\n"
               "    Virtual %1 %2\n"
               "  EndSubSection\n"
               "EndSection\n")
        .arg(all.right() + 1)
        .arg(all.bottom() + 1)
        .toUtf8();
}

// Runs xrandr on `display` with the rest of the environment unchanged. It returns empty on
// success, or else the arguments and xrandr's error output.
QString RunXrandr(const QString& display, const QStringList& arguments) {
    QProcess xrandr;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    xrandr.setProcessEnvironment(env);
    xrandr.start(QStringLiteral("xrandr"), arguments);
    // A run that takes over 20 s, crashes or exits non-zero counts as failed.
    if (!xrandr.waitForFinished(20000) || xrandr.exitStatus() != QProcess::NormalExit ||
        xrandr.exitCode() != 0) {
        return QStringLiteral("xrandr %1 failed: %2")
            .arg(arguments.join(QLatin1Char(' ')),
                 QString::fromLocal8Bit(xrandr.readAllStandardError()));
    }
    return {};
}

}  // namespace

QString XorgDummyServer::Unavailable() {
    if (FindTool(QStringLiteral("Xorg")).isEmpty() || !QFileInfo::exists(QLatin1String(kDriver))) {
        return QStringLiteral(
            "Xorg's dummy driver is not installed (package "
            "xserver-xorg-video-dummy)");
    }
    if (FindTool(QStringLiteral("xrandr")).isEmpty()) {
        return QStringLiteral("xrandr is not installed (package x11-xserver-utils)");
    }
    // This is checked last, so a missing package is reported even to a test that is not root.
    if (::geteuid() != 0) {
        return QStringLiteral("Xorg with the dummy driver is started as root only");
    }
    return {};
}

bool XorgDummyServer::start(const QString& folder, const QList<QRect>& monitors, QString* why) {
    QDir().mkpath(folder);
    // A null QRect joined with a rectangle gives that rectangle, so all ends as the union of the
    // monitors.
    QRect all;
    for (const QRect& monitor : monitors) {
        all |= monitor;
    }
    const QString config = QDir(folder).filePath(QStringLiteral("xorg-dummy.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(Configuration(all)) < 0) {
        *why = QStringLiteral("cannot write %1").arg(config);
        return false;
    }
    file.close();
    // An empty folder passed with -configdir keeps the machine's own configuration snippets out.
    const QString configDir = QDir(folder).filePath(QStringLiteral("xorg.conf.d"));
    QDir().mkpath(configDir);
    logFile_ = QDir(folder).filePath(QStringLiteral("Xorg.log"));
    // Xorg stays up when its last client leaves (-noreset), takes no TCP connections and leaves
    // the terminals and tty as they are. The display name is empty when the server did not come
    // up.
    display_ = StartXServer(
        server_, FindTool(QStringLiteral("Xorg")),
        {QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
         QStringLiteral("-config"), config, QStringLiteral("-configdir"), configDir,
         QStringLiteral("-logfile"), logFile_, QStringLiteral("-novtswitch"),
         QStringLiteral("-sharevts"), QStringLiteral("-keeptty")},
        why);
    // why already holds StartXServer's reason; the log's tail follows it.
    if (display_.isEmpty()) {
        *why += QStringLiteral("\n") + log();
        return false;
    }
    return layOut(monitors, why);
}

bool XorgDummyServer::layOut(const QList<QRect>& monitors, QString* why) {
    QRect all;
    for (const QRect& monitor : monitors) {
        all |= monitor;
    }
    // One mode per size, added to its output; then every output placed in one call.
    QStringList layout{QStringLiteral("--fb"),
                       QStringLiteral("%1x%2").arg(all.right() + 1).arg(all.bottom() + 1)};
    for (int i = 0; i < monitors.size(); ++i) {
        const QRect m = monitors[i];
        const QString output = QStringLiteral("DUMMY%1").arg(i);
        // The mode name carries only the size, so monitors of one size share a mode.
        const QString mode = QStringLiteral("vorkel%1x%2").arg(m.width()).arg(m.height());
        // Timings matter to no one here, but the driver takes clocks from 11 MHz and the monitor
        // refresh rates up to 200 Hz: 12 MHz, with a line long enough for about 60 Hz.
        const int vtotal = m.height() + 6;
        // htotal × vtotal stays above 200000, so at 12 MHz a frame runs at most 60 Hz. For
        // 100x100, vtotal is 106 and htotal is max(124, 1887) = 1887, about 59.99 Hz. For 640x480
        // the width wins: htotal is 664, about 37 Hz.
        const int htotal = std::max(m.width() + 24, 200000 / vtotal + 1);
        // In xrandr --newmode order: the clock in MHz, then the horizontal display, sync start,
        // sync end and total, then the same four vertically.
        const QStringList timing{QStringLiteral("12.00"),         QString::number(m.width()),
                                 QString::number(m.width() + 8),  QString::number(m.width() + 16),
                                 QString::number(htotal),         QString::number(m.height()),
                                 QString::number(m.height() + 2), QString::number(m.height() + 4),
                                 QString::number(vtotal)};
        // Both fail harmlessly when laid out again (the mode exists); the layout says the rest.
        RunXrandr(display_, QStringList{QStringLiteral("--newmode"), mode} + timing);
        RunXrandr(display_, {QStringLiteral("--addmode"), output, mode});
        layout << QStringLiteral("--output") << output << QStringLiteral("--mode") << mode
               << QStringLiteral("--pos") << QStringLiteral("%1x%2").arg(m.x()).arg(m.y());
        // DUMMY0 becomes the primary output.
        if (i == 0) {
            layout << QStringLiteral("--primary");
        }
    }
    *why = RunXrandr(display_, layout);
    // Only the layout call's result reaches why, so a --newmode or --addmode that failed before it
    // is not counted.
    if (why->isEmpty()) {
        // The driver calls an output connected once it has a mode, but says so only when the
        // outputs are probed again; GTK asks without probing.
        *why = RunXrandr(display_, {QStringLiteral("--query")});
    }
    return why->isEmpty();
}

// Returns only the log's last 3000 bytes, or empty when the log cannot be opened.
QString XorgDummyServer::log() const {
    QFile file(logFile_);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(3000))
                                          : QString();
}

}  // namespace vorkel::desktop::testing
