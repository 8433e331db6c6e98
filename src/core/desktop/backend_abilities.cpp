#include "core/desktop/backend_abilities.h"

#include <array>

namespace vorkel::desktop {

namespace {

struct Row {
    DesktopKind kind;
    BackendAbilities abilities;
};

// GNOME, Cinnamon and MATE span through picture-options "spanned"; the X server's root window
// is the virtual desktop itself; sway (outputs), XFCE (monitor keys) and Plasma (a containment per
// screen) take a file per monitor.
constexpr std::array kAbilities{
    Row{DesktopKind::Gnome, {false, true, false}}, Row{DesktopKind::Cinnamon, {false, true, false}},
    Row{DesktopKind::Mate, {false, true, false}},  Row{DesktopKind::Kde, {true, false, false}},
    Row{DesktopKind::Xfce, {true, false, false}},  Row{DesktopKind::Lxqt, {false, false, false}},
    Row{DesktopKind::Lxde, {false, false, false}}, Row{DesktopKind::Sway, {true, false, true}},
    Row{DesktopKind::X11, {false, true, true}},    Row{DesktopKind::Unknown, {false, false, false}},
};

}  // namespace

BackendAbilities AbilitiesOf(DesktopKind kind) {
    for (const Row& row : kAbilities) {
        if (row.kind == kind) {
            return row.abilities;
        }
    }
    return {false, false, false};
}

}  // namespace vorkel::desktop
