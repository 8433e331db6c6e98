/*
 * Table-driven checks of DetectDesktop, which picks a DesktopKind from an environment and a set of
 * bus names. Each case starts from an empty QProcessEnvironment holding only its own variables, so
 * the session running the tests cannot leak in. The cases fix the precedence. XDG_CURRENT_DESKTOP
 * tokens come first, then session variables such as KDE_FULL_SESSION, SWAYSOCK, DESKTOP_SESSION
 * and MATE_DESKTOP_SESSION_ID, then known bus names. A DISPLAY without WAYLAND_DISPLAY gives X11,
 * and anything else is Unknown.
 */
#include "core/desktop/detection.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace vorkel::desktop {
namespace {

// name becomes the generated test's suffix; env and busNames are the only inputs DetectDesktop is
// given.
struct DetectionCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> env;
    std::vector<const char*> busNames;
    DesktopKind expected;
};

class DetectionTest : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(DetectionTest, ChoosesTheBackend) {
    // The environment is cleared at once, so nothing from the running session reaches the
    // detection.
    QProcessEnvironment env(QProcessEnvironment::InheritFromParent);
    env.clear();
    for (const auto& [key, value] : GetParam().env) {
        env.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    }
    QSet<QString> names;
    for (const char* n : GetParam().busNames) {
        names.insert(QString::fromUtf8(n));
    }
    // On failure the detected kind is printed by name, computed a second time from the same
    // inputs.
    EXPECT_EQ(DetectDesktop(env, names), GetParam().expected)
        << DesktopKindName(DetectDesktop(env, names)).toStdString();
}

using K = DesktopKind;
// The variable most of the cases below set.
constexpr const char* kXdg = "XDG_CURRENT_DESKTOP";

// Matching is case-insensitive ("kde") and works per colon-separated token, with the first token
// DetectDesktop knows deciding. Unity, Budgie and Pantheon map to the Gnome backend. An unknown
// token such as Hyprland lets SWAYSOCK decide. KDE_FULL_SESSION counts only when it is "true". A
// session variable outranks a bus name such as org.kde.plasmashell.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectionTest,
    ::testing::Values(
        DetectionCase{"Gnome", {{kXdg, "GNOME"}}, {}, K::Gnome},
        DetectionCase{"UbuntuGnome", {{kXdg, "ubuntu:GNOME"}}, {}, K::Gnome},
        DetectionCase{"Unity", {{kXdg, "Unity:Unity7:ubuntu"}}, {}, K::Gnome},
        DetectionCase{"Budgie", {{kXdg, "Budgie:GNOME"}}, {}, K::Gnome},
        DetectionCase{"Pantheon", {{kXdg, "Pantheon"}}, {}, K::Gnome},
        DetectionCase{"FirstKnownTokenWins", {{kXdg, "GNOME-Flashback:GNOME"}}, {}, K::Gnome},
        DetectionCase{"Cinnamon", {{kXdg, "X-Cinnamon"}}, {}, K::Cinnamon},
        DetectionCase{"Mate", {{kXdg, "MATE"}}, {}, K::Mate},
        DetectionCase{"KdeAnyCase", {{kXdg, "kde"}}, {}, K::Kde},
        DetectionCase{"Xfce", {{kXdg, "XFCE"}}, {}, K::Xfce},
        DetectionCase{"Lxqt", {{kXdg, "LXQt"}}, {}, K::Lxqt},
        DetectionCase{"Lxde", {{kXdg, "LXDE"}}, {}, K::Lxde},
        DetectionCase{"Sway", {{kXdg, "sway"}}, {}, K::Sway},
        DetectionCase{"XdgBeatsSessionVariables",
                      {{kXdg, "XFCE"}, {"KDE_FULL_SESSION", "true"}},
                      {},
                      K::Xfce},
        DetectionCase{"KdeFullSession", {{"KDE_FULL_SESSION", "true"}}, {}, K::Kde},
        DetectionCase{
            "SwaySock", {{"SWAYSOCK", "/run/user/1/sway.sock"}, {"DISPLAY", ":0"}}, {}, K::Sway},
        DetectionCase{"UnknownTokenFallsToSessionVariables",
                      {{kXdg, "Hyprland"}, {"SWAYSOCK", "/s"}},
                      {},
                      K::Sway},
        DetectionCase{"DesktopSession", {{"DESKTOP_SESSION", "mate"}}, {}, K::Mate},
        DetectionCase{"SessionVariablesBeatBusNames",
                      {{"MATE_DESKTOP_SESSION_ID", "this-is-deprecated"}},
                      {"org.kde.plasmashell"},
                      K::Mate},
        DetectionCase{"PlasmaOnTheBus", {{"DISPLAY", ":0"}}, {"org.kde.plasmashell"}, K::Kde},
        DetectionCase{
            "GnomeShellOnTheBus", {}, {"org.freedesktop.DBus", "org.gnome.Shell"}, K::Gnome},
        DetectionCase{
            "XfceSessionOnTheBus", {{"DISPLAY", ":0"}}, {"org.xfce.SessionManager"}, K::Xfce},
        DetectionCase{"PlainX11", {{"DISPLAY", ":1"}}, {"org.freedesktop.DBus"}, K::X11},
        DetectionCase{"WaylandWithoutKnownDesktop",
                      {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "w-0"}},
                      {},
                      K::Unknown},
        DetectionCase{"KdeFullSessionFalse", {{"KDE_FULL_SESSION", "false"}}, {}, K::Unknown},
        DetectionCase{"Nothing", {}, {}, K::Unknown}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vorkel::desktop
