#pragma once

#include <QString>

namespace vorkel::desktop {

// Some desktops (Plasma, xfdesktop, pcmanfm) do nothing when told the path they already show.
// For them the wallpaper file is handed over under a name never used before: a hard link
// ".Vorkel-shown-<time>.bmp" beside it (".Vorkel-<monitor>-shown-<time>.bmp" for a monitor's
// file), which shares the file's data (no second copy). Once the desktop has taken the new name,
// the links of earlier changes of the same file are removed.
class HandoverLink {
  public:
    // Makes the link. When the file system has no hard links, the wallpaper path itself is used.
    explicit HandoverLink(const QString& wallpaperPath);
    ~HandoverLink();
    HandoverLink(const HandoverLink&) = delete;
    HandoverLink& operator=(const HandoverLink&) = delete;

    // The path to hand to the desktop.
    QString path() const { return path_; }
    // The desktop shows path() now: every earlier link of the same file is removed. Without
    // accept() the new link is removed when this object ends, and the earlier ones stay (the
    // desktop still shows one).
    void accept();

    // True for names made by this class (for any of Vorkel's wallpaper files).
    static bool IsHandoverName(const QString& fileName);

  private:
    QString wallpaperPath_;
    QString path_;
    bool accepted_ = false;
};

}  // namespace vorkel::desktop
