#pragma once

#include <optional>

#include <QProcessEnvironment>
#include <QSet>
#include <QString>

namespace vorkel::desktop {

// The ways this program knows to set the wallpaper.
enum class DesktopKind {
    Gnome,     // GNOME, Ubuntu, Unity, Budgie, Pantheon: GSettings org.gnome.desktop.background
    Cinnamon,  // GSettings org.cinnamon.desktop.background
    Mate,      // GSettings org.mate.background
    Kde,       // Plasma 5 and 6 over D-Bus
    Xfce,      // xfconf over D-Bus
    Lxqt,      // pcmanfm-qt
    Lxde,      // pcmanfm
    Sway,      // swaymsg
    X11,       // the root window's pixmap
    Unknown,
};

// A short name for messages and tests ("GNOME", "KDE Plasma", ...).
QString DesktopKindName(DesktopKind kind);

// The desktop named by the session's variables alone: XDG_CURRENT_DESKTOP (tokens split on ":",
// compared without regard to case, the first known one wins), then KDE_FULL_SESSION, SWAYSOCK,
// GNOME_DESKTOP_SESSION_ID, MATE_DESKTOP_SESSION_ID and DESKTOP_SESSION.
std::optional<DesktopKind> DesktopFromSessionVariables(const QProcessEnvironment& env);

// The full detection: the session's variables, then the D-Bus names owned on the session bus,
// then plain X11 when DISPLAY is set and WAYLAND_DISPLAY is not; otherwise Unknown.
DesktopKind DetectDesktop(const QProcessEnvironment& env, const QSet<QString>& ownedBusNames);

}  // namespace vorkel::desktop
