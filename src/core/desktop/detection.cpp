/*
 * Works out which desktop is running from the process environment and the names owned on the
 * session bus, using three lookup tables. DesktopFromSessionVariables checks variables in a fixed
 * order and returns at the first match. DetectDesktop falls back to the bus names, then to plain
 * X11, then to Unknown. Nothing here reads the real environment or bus: callers pass both in.
 * DesktopKindName only turns a kind into text.
 */
#include "core/desktop/detection.h"

#include <array>
#include <utility>

namespace vorkel::desktop {

namespace {

// One row of a lookup table: a name matched against text, and the kind it selects.
struct NamedDesktop {
    // Compared lower-case only in kDesktopTokens; the other two tables hold variable and bus names
    // that are compared exactly as they stand.
    const char* name;  // lower case
    DesktopKind kind;
};

// XDG_CURRENT_DESKTOP tokens and DESKTOP_SESSION values.
constexpr std::array kDesktopTokens{
    NamedDesktop{"gnome", DesktopKind::Gnome},
    NamedDesktop{"ubuntu", DesktopKind::Gnome},
    NamedDesktop{"unity", DesktopKind::Gnome},
    NamedDesktop{"budgie", DesktopKind::Gnome},
    NamedDesktop{"pantheon", DesktopKind::Gnome},
    NamedDesktop{"x-cinnamon", DesktopKind::Cinnamon},
    NamedDesktop{"cinnamon", DesktopKind::Cinnamon},
    NamedDesktop{"mate", DesktopKind::Mate},
    NamedDesktop{"kde", DesktopKind::Kde},
    NamedDesktop{"plasma", DesktopKind::Kde},
    NamedDesktop{"xfce", DesktopKind::Xfce},
    NamedDesktop{"lxqt", DesktopKind::Lxqt},
    NamedDesktop{"lxde", DesktopKind::Lxde},
    NamedDesktop{"sway", DesktopKind::Sway},
};

// Variables whose mere presence names the desktop.
constexpr std::array kSessionVariables{
    NamedDesktop{"SWAYSOCK", DesktopKind::Sway},
    NamedDesktop{"GNOME_DESKTOP_SESSION_ID", DesktopKind::Gnome},
    NamedDesktop{"MATE_DESKTOP_SESSION_ID", DesktopKind::Mate},
};

// Bus names that only the desktop's own shell owns, in the order they are tried.
constexpr std::array kBusNames{
    NamedDesktop{"org.kde.plasmashell", DesktopKind::Kde},
    NamedDesktop{"org.gnome.Shell", DesktopKind::Gnome},
    NamedDesktop{"org.Cinnamon", DesktopKind::Cinnamon},
    NamedDesktop{"org.mate.SessionManager", DesktopKind::Mate},
    NamedDesktop{"org.xfce.SessionManager", DesktopKind::Xfce},
    NamedDesktop{"org.lxqt.session", DesktopKind::Lxqt},
};

// Example: " KDE " and "Plasma" both give Kde; an unknown or empty token gives nothing.
std::optional<DesktopKind> KindOfToken(const QString& token) {
    const QString lower = token.trimmed().toLower();
    for (const NamedDesktop& d : kDesktopTokens) {
        if (lower == QLatin1String(d.name)) {
            return d.kind;
        }
    }
    return std::nullopt;
}

}  // namespace

// Unknown, and any value outside the enum, fall through to "unknown desktop".
QString DesktopKindName(DesktopKind kind) {
    switch (kind) {
        case DesktopKind::Gnome:
            return QStringLiteral("GNOME");
        case DesktopKind::Cinnamon:
            return QStringLiteral("Cinnamon");
        case DesktopKind::Mate:
            return QStringLiteral("MATE");
        case DesktopKind::Kde:
            return QStringLiteral("KDE Plasma");
        case DesktopKind::Xfce:
            return QStringLiteral("XFCE");
        case DesktopKind::Lxqt:
            return QStringLiteral("LXQt");
        case DesktopKind::Lxde:
            return QStringLiteral("LXDE");
        case DesktopKind::Sway:
            return QStringLiteral("sway");
        case DesktopKind::X11:
            return QStringLiteral("X11");
        case DesktopKind::Unknown:
            break;
    }
    return QStringLiteral("unknown desktop");
}

std::optional<DesktopKind> DesktopFromSessionVariables(const QProcessEnvironment& env) {
    // Token order decides: "foo:XFCE" gives Xfce because foo is skipped, and "Unity:KDE" gives
    // Gnome.
    const QStringList tokens = env.value(QStringLiteral("XDG_CURRENT_DESKTOP"))
                                   .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& token : tokens) {
        if (const auto kind = KindOfToken(token)) {
            return kind;
        }
    }
    // Only the text "true", in any case, counts; "1" or "yes" do not.
    if (env.value(QStringLiteral("KDE_FULL_SESSION"))
            .compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return DesktopKind::Kde;
    }
    for (const NamedDesktop& v : kSessionVariables) {
        // Only presence matters, and a variable set to an empty value counts as absent.
        if (!env.value(QLatin1String(v.name)).isEmpty()) {
            return v.kind;
        }
    }
    // DESKTOP_SESSION is read last as one token, not split on ':'; if it is missing or unknown the
    // result is nothing, so DetectDesktop goes on.
    return KindOfToken(env.value(QStringLiteral("DESKTOP_SESSION")));
}

DesktopKind DetectDesktop(const QProcessEnvironment& env, const QSet<QString>& ownedBusNames) {
    if (const auto kind = DesktopFromSessionVariables(env)) {
        return *kind;
    }
    // Tried in table order, so a session owning both org.kde.plasmashell and org.gnome.Shell
    // counts as Kde.
    for (const NamedDesktop& b : kBusNames) {
        if (ownedBusNames.contains(QLatin1String(b.name))) {
            return b.kind;
        }
    }
    // With both DISPLAY and WAYLAND_DISPLAY set, this step does not apply and the result is
    // Unknown.
    if (!env.value(QStringLiteral("DISPLAY")).isEmpty() &&
        env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()) {
        return DesktopKind::X11;
    }
    return DesktopKind::Unknown;
}

}  // namespace vorkel::desktop
