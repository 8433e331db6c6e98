#include "xvfb_server.h"

#include <poll.h>
#include <unistd.h>

#include <QByteArray>
#include <QFileInfo>

namespace vorkel::desktop::testing {

QString StartXServer(HelperProcess& server, const QString& program, const QStringList& arguments,
                     QString* why) {
    // The server writes the display number it chose to the write end, which the child inherits.
    int fds[2];
    if (::pipe(fds) != 0) {
        *why = QStringLiteral("pipe() failed");
        return {};
    }
    const bool started = server.start(
        program, QStringList{QStringLiteral("-displayfd"), QString::number(fds[1])} + arguments);
    ::close(fds[1]);
    QByteArray number;
    pollfd waiting{fds[0], POLLIN, 0};
    while (started && ::poll(&waiting, 1, 20000) > 0) {
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(fds[0]);
    if (!started || number.isEmpty()) {
        *why = QStringLiteral("%1 did not report its display").arg(QFileInfo(program).fileName());
        return {};
    }
    return QStringLiteral(":") + QString::fromLatin1(number);
}

bool XvfbServer::start(QSize size, QString* why) {
    const QString program = FindTool(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        *why = QStringLiteral("Xvfb is not installed (package xvfb)");
        return false;
    }
    const QString screen = QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height());
    display_ = StartXServer(
        server_, program,
        {QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
         QStringLiteral("-screen"), QStringLiteral("0"), screen},
        why);
    return !display_.isEmpty();
}

}  // namespace vorkel::desktop::testing
