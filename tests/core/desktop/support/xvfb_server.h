#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include "helper_process.h"

namespace vorkel::desktop::testing {

// Starts the X server `program` with `arguments` and "-displayfd": the server picks a free display
// number itself and reports it. Returns the display (":N"), or empty with the reason in `why`.
QString StartXServer(HelperProcess& server, const QString& program, const QStringList& arguments,
                     QString* why);

// An X server of the test's own: Xvfb on a display number it picks itself (-displayfd).
class XvfbServer {
  public:
    // Starts Xvfb with one screen of `size` at 24 bits; false with the reason in `why`.
    bool start(QSize size, QString* why);
    QString display() const { return display_; }

  private:
    HelperProcess server_;
    QString display_;
};

}  // namespace vorkel::desktop::testing
