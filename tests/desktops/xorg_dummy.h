#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include "support/helper_process.h"

namespace vorkel::desktop::testing {

// An Xorg server with the dummy video driver, whose RandR outputs DUMMY0, DUMMY1, ... take modes
// and positions the way real monitors do. Xvfb has a single output, and GTK desktops (xfdesktop)
// see only RandR monitors that hold an output, so several monitors of a GTK desktop need this.
class XorgDummyServer {
  public:
    // Why the server cannot be started here (a missing package, not root), or empty.
    static QString Unavailable();

    // Starts the server (as root; its configuration and log in `folder`) and lays out one output
    // per rectangle of `monitors` (DUMMY0 at the first, primary); false with the reason in `why`.
    bool start(const QString& folder, const QList<QRect>& monitors, QString* why);
    // Lays the outputs out again (a desktop that manages the monitors, as GNOME and Cinnamon do,
    // picks its own modes when it starts; a layout made afterwards is kept, as when a user runs
    // xrandr).
    bool layOut(const QList<QRect>& monitors, QString* why);
    QString display() const { return display_; }
    QString log() const;

  private:
    HelperProcess server_;
    QString display_;
    QString logFile_;
};

}  // namespace vorkel::desktop::testing
