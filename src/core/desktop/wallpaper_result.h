#pragma once

#include <QString>

namespace vorkel::desktop {

// What became of handing the wallpaper file to the desktop.
enum class WallpaperStatus {
    Applied,               // shown, and the desktop keeps it across log-ins
    AppliedNotPersistent,  // shown for this session only (X11 root window, sway)
    Failed,                // the file could not be written, or the desktop refused
    Unsupported,           // no way known to set the wallpaper on this desktop
};

struct [[nodiscard]] WallpaperResult {
    WallpaperStatus status = WallpaperStatus::Unsupported;
    QString message;  // why it failed or is unsupported; the desktop's own text where it gave one

    static WallpaperResult Applied() { return {WallpaperStatus::Applied, {}}; }
    static WallpaperResult AppliedNotPersistent() {
        return {WallpaperStatus::AppliedNotPersistent, {}};
    }
    static WallpaperResult Failed(QString why) { return {WallpaperStatus::Failed, std::move(why)}; }
    static WallpaperResult Unsupported(QString why) {
        return {WallpaperStatus::Unsupported, std::move(why)};
    }
    bool applied() const {
        return status == WallpaperStatus::Applied ||
               status == WallpaperStatus::AppliedNotPersistent;
    }
};

}  // namespace vorkel::desktop
