#include "xvfb_server.h"

#include <poll.h>
#include <unistd.h>

#include <QByteArray>

namespace vorkel::desktop::testing {

bool XvfbServer::start(QSize size, QString* why) {
    const QString program = FindTool(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        *why = QStringLiteral("Xvfb is not installed (package xvfb)");
        return false;
    }
    // Xvfb writes the display number it chose to the write end, which the child inherits.
    int fds[2];
    if (::pipe(fds) != 0) {
        *why = QStringLiteral("pipe() failed");
        return false;
    }
    const QString screen = QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height());
    const bool started = server_.start(
        program, {QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-noreset"),
                  QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                  QStringLiteral("0"), screen});
    ::close(fds[1]);
    QByteArray number;
    pollfd waiting{fds[0], POLLIN, 0};
    while (started && ::poll(&waiting, 1, 10000) > 0) {
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(fds[0]);
    if (!started || number.isEmpty()) {
        *why = QStringLiteral("Xvfb did not report its display");
        return false;
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(number);
    return true;
}

}  // namespace vorkel::desktop::testing
