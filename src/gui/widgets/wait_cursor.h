#pragma once

#include <QGuiApplication>

namespace vorkel::gui {

// The hourglass cursor for the life of the guard; the previous cursor comes back whatever happens.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace vorkel::gui
