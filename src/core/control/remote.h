#pragma once

#include <QString>

#include "core/common/io_result.h"
#include "core/control/status_report.h"

namespace vorkel::control {

// What the running copy does for each command from outside (the session bus, and through it
// `vorkel --next` and the others). BusService calls it on the thread it lives on, one call at a
// time, after it has checked the caller and the arguments; a refusal carries the reason the caller
// is shown.
class Remote {
  public:
    virtual ~Remote() = default;

    // A change now, as "Switch NOW!"; returns once the wallpaper is set (or refused). `monitor`
    // is empty (every monitor) or the name of one of Status().monitors.
    virtual IoResult Next(const QString& monitor) = 0;
    // Back to the wallpaper shown before the present one; `monitor` as for Next.
    virtual IoResult Previous(const QString& monitor) = 0;
    virtual IoResult Pause() = 0;
    virtual IoResult Resume() = 0;
    // `path` has passed CheckPictureArgument: an absolute path to a readable regular file.
    virtual IoResult SetPicture(const QString& path) = 0;
    virtual IoResult ExcludeCurrent() = 0;
    // Ends the program as "Exit" does, after the reply has gone: the ending is queued, not done
    // inside the call.
    virtual IoResult Quit() = 0;

    // What shows now; every monitor is listed.
    virtual StatusReport Status() const = 0;
    // The composed file the desktop shows on `monitor` (empty when there is none).
    virtual QString WallpaperFile(const QString& monitor) const = 0;
};

}  // namespace vorkel::control
