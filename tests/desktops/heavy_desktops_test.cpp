// Vorkel's core against the heavy desktops, each in a private session as the light ones are:
// KDE Plasma (plasmashell beside openbox), GNOME Shell (--x11) and a whole Cinnamon session; and
// the "spanned" two-monitor case on GNOME, Cinnamon and MATE (Xorg's dummy driver, two outputs of
// different sizes). GNOME and Cinnamon need a system bus (a private one) and no logind of the
// machine: scripts/test-heavy-desktops.sh runs them with /run/systemd hidden in a mount namespace
// of their own. GSettings of a process stays bound to the first session bus it used, so each of
// these tests runs in a process of its own (as ctest runs them).
#include <QFileInfo>
#include <QUrl>

// GIO's headers use "signals" as a member name: fine because our targets set QT_NO_KEYWORDS.
#include <gio/gio.h>

#include "desktop_proof.h"
#include "xorg_dummy.h"

namespace vorkel::desktop {
namespace {

using testing::kChangeMs;
using testing::kStartUpMs;

constexpr QSize kScreen(640, 480);
const QRect kLeft(0, 0, 640, 480);
const QRect kRight(640, 0, 400, 300);

const QString kDconf = QStringLiteral("/usr/libexec/dconf-service");
const QString kActivityManager =
    QStringLiteral("/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd");

class HeavyDesktop : public testing::DesktopProof {
  protected:
    // The session of a GNOME-like desktop: a private system bus, no logind, dconf on the session
    // bus, GSettings of this process kept alive when that bus goes at the end of the test.
    bool startGSettingsSession(const char* currentDesktop, bool systemBus = true) {
        if (systemBus && QFileInfo::exists(QStringLiteral("/run/systemd/system"))) {
            missing_ = QStringLiteral(
                "/run/systemd is visible: run scripts/test-heavy-desktops.sh, "
                "which hides it from the desktop");
            return false;
        }
        QString why;
        if (systemBus && !systemBus_.start(&why)) {
            missing_ = why;
            return false;
        }
        if (systemBus) {
            session_.setVariable("DBUS_SYSTEM_BUS_ADDRESS", systemBus_.address());
        }
        session_.setVariable("XDG_SESSION_TYPE", QStringLiteral("x11"));
        session_.setVariable("XDG_CURRENT_DESKTOP", QLatin1String(currentDesktop));
        GDBusConnection* gioBus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        EXPECT_TRUE(gioBus);
        if (gioBus) {
            g_dbus_connection_set_exit_on_close(gioBus, FALSE);
        }
        EXPECT_TRUE(session_.startComponent(kDconf, {}, &why)) << why.toStdString();
        if (!waitForBusName(QStringLiteral("ca.desrt.dconf"))) {
            return false;
        }
        // No notification banners over the picture (GNOME shows some about the missing services).
        gsettingsSet(QStringLiteral("org.gnome.desktop.notifications"),
                     QStringLiteral("show-banners"), QStringLiteral("false"));
        return true;
    }

    QString gsettingsSet(const QString& schema, const QString& key, const QString& value) {
        return session_.runTool(QStringLiteral("gsettings"),
                                {QStringLiteral("set"), schema, key, value});
    }

    // The desktop's own tool for a GSettings desktop: the file's URI into `schema`'s picture-uri.
    void ownToolIsGSettings(const QString& schema) {
        ownTool_ = [this, schema](const QString& file) {
            return gsettingsSet(schema, QStringLiteral("picture-uri"),
                                QUrl::fromLocalFile(file).toString());
        };
    }

    // Starts the desktop: GNOME Shell, a Cinnamon session or caja, each as its test below does.
    bool startDesktop(DesktopKind kind, QString* why) {
        if (kind == DesktopKind::Gnome) {
            return session_.startComponent(testing::FindTool(QStringLiteral("gnome-shell")),
                                           {QStringLiteral("--x11")}, why) &&
                   waitForBusName(QStringLiteral("org.gnome.Shell"));
        }
        if (kind == DesktopKind::Cinnamon) {
            // Cinnamon draws its background only inside its whole session.
            return session_.startComponent(
                       testing::FindTool(QStringLiteral("cinnamon-session")),
                       {QStringLiteral("--session"), QStringLiteral("cinnamon")}, why) &&
                   waitForBusName(QStringLiteral("org.Cinnamon"));
        }
        for (const char* icon : {"computer-icon-visible", "home-icon-visible", "trash-icon-visible",
                                 "volumes-visible", "network-icon-visible"}) {
            gsettingsSet(QStringLiteral("org.mate.caja.desktop"), QLatin1String(icon),
                         QStringLiteral("false"));
        }
        return session_.startComponent(
            testing::FindTool(QStringLiteral("caja")),
            {QStringLiteral("--no-default-window"), QStringLiteral("--force-desktop")}, why);
    }

    // plasmashell beside openbox (it wants a window manager) and the activity manager (without it
    // plasmashell loads no desktop).
    bool startPlasma(QString* why) {
        session_.setVariable("XDG_CURRENT_DESKTOP", QStringLiteral("KDE"));
        session_.setVariable("KDE_FULL_SESSION", QStringLiteral("true"));
        session_.setVariable("KDE_SESSION_VERSION", QStringLiteral("5"));
        return session_.startComponent(kActivityManager, {}, why) &&
               session_.startComponent(testing::FindTool(QStringLiteral("openbox")), {}, why) &&
               session_.startComponent(testing::FindTool(QStringLiteral("plasmashell")),
                                       {QStringLiteral("--no-respawn")}, why) &&
               waitForBusName(QStringLiteral("org.kde.plasmashell"));
    }

    testing::PrivateBus systemBus_;
};

const QList<std::pair<QString, QString>> kGSettingsTools{
    {QStringLiteral("gsettings"), QStringLiteral("libglib2.0-bin")},
    {kDconf, QStringLiteral("dconf-service")}};

const QList<std::pair<QString, QString>> kPlasmaTools{
    {QStringLiteral("plasmashell"), QStringLiteral("plasma-workspace")},
    {QStringLiteral("plasma-apply-wallpaperimage"), QStringLiteral("plasma-workspace")},
    {QStringLiteral("openbox"), QStringLiteral("openbox")},
    {QStringLiteral("dbus-send"), QStringLiteral("dbus")},
    {kActivityManager, QStringLiteral("kactivitymanagerd")}};

TEST_F(HeavyDesktop, Plasma) {
    SKIP_UNLESS(haveTools(kPlasmaTools));
    SKIP_UNLESS(startSession(kScreen));
    QString why;
    ASSERT_TRUE(startPlasma(&why)) << why.toStdString() << session_.logs().toStdString();
    ownTool_ = [this](const QString& file) {
        return session_.runTool(QStringLiteral("plasma-apply-wallpaperimage"), {file});
    };
    panels_ = QMargins(0, 0, 0, 60);  // the panel along the bottom edge
    ASSERT_TRUE(showFirstPicture());
    target_.kind = DesktopKind::Kde;
    target_.bus = session_.bus().connection();
    proveTwoChanges(QStringLiteral("KDE Plasma 5.27 (plasmashell)"),
                    QStringLiteral("plasma-apply-wallpaperimage"));
}

TEST_F(HeavyDesktop, Gnome) {
    SKIP_UNLESS(haveTools({{QStringLiteral("gnome-shell"), QStringLiteral("gnome-shell")},
                           {QStringLiteral("xdotool"), QStringLiteral("xdotool")}}));
    SKIP_UNLESS(haveTools(kGSettingsTools));
    SKIP_UNLESS(startSession(kScreen));
    SKIP_UNLESS(startGSettingsSession("GNOME"));
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    ASSERT_EQ(gsettingsSet(schema, QStringLiteral("picture-options"), QStringLiteral("stretched")),
              QString());
    QString why;
    ASSERT_TRUE(startDesktop(DesktopKind::Gnome, &why))
        << why.toStdString() << session_.logs().toStdString();
    // GNOME starts in the overview; Escape leaves it (pressed until the picture shows).
    ownToolIsGSettings(schema);
    const auto gsettings = ownTool_;
    ownTool_ = [this, gsettings](const QString& file) {
        session_.runTool(QStringLiteral("xdotool"),
                         {QStringLiteral("key"), QStringLiteral("Escape")});
        return gsettings(file);
    };
    panels_ = QMargins(0, 40, 0, 0);  // the top bar
    ASSERT_TRUE(showFirstPicture());
    ownTool_ = gsettings;
    target_.kind = DesktopKind::Gnome;
    proveTwoChanges(QStringLiteral("GNOME Shell 43 (--x11)"), QStringLiteral("gsettings set"));
}

TEST_F(HeavyDesktop, Cinnamon) {
    SKIP_UNLESS(haveTools({{QStringLiteral("cinnamon-session"), QStringLiteral("cinnamon-session")},
                           {QStringLiteral("cinnamon"), QStringLiteral("cinnamon")}}));
    SKIP_UNLESS(haveTools(kGSettingsTools));
    SKIP_UNLESS(startSession(kScreen));
    SKIP_UNLESS(startGSettingsSession("X-Cinnamon"));
    const QString schema = QStringLiteral("org.cinnamon.desktop.background");
    ASSERT_EQ(gsettingsSet(schema, QStringLiteral("picture-options"), QStringLiteral("stretched")),
              QString());
    QString why;
    ASSERT_TRUE(startDesktop(DesktopKind::Cinnamon, &why))
        << why.toStdString() << session_.logs().toStdString();
    ownToolIsGSettings(schema);
    panels_ = QMargins(0, 0, 0, 50);  // the panel along the bottom edge
    ASSERT_TRUE(showFirstPicture());
    target_.kind = DesktopKind::Cinnamon;
    proveTwoChanges(QStringLiteral("Cinnamon"), QStringLiteral("gsettings set"));
}

// Plasma with two monitors of different sizes (Xorg's dummy driver): each screen's desktop shows
// its own file. The desktop's own way beside: its scripting through dbus-send, a file per screen.
TEST_F(HeavyDesktop, PlasmaTwoMonitors) {
    SKIP_UNLESS(haveTools(kPlasmaTools));
    missing_ = testing::XorgDummyServer::Unavailable();
    SKIP_UNLESS(missing_.isEmpty());
    SKIP_UNLESS(startSession(QSize()));
    testing::XorgDummyServer xorg;
    ASSERT_NO_FATAL_FAILURE(useDummyXorg(xorg, {kLeft, kRight}));
    const QString display = xorg.display();
    QString why;
    ASSERT_TRUE(startPlasma(&why)) << why.toStdString() << session_.logs().toStdString();
    const MonitorList monitors = X11Monitors(display, &why);
    ASSERT_EQ(monitors.size(), 2) << why.toStdString();
    ASSERT_EQ(monitors[0].geometry, kLeft);
    ASSERT_EQ(monitors[1].geometry, kRight);

    // The scripting call for every screen's desktop, each its own file.
    const auto ownToolEach = [&](const QStringList& files) {
        QString script;
        for (int i = 0; i < files.size(); ++i) {
            script += QStringLiteral(
                          "var d = desktopForScreen(%1); d.wallpaperPlugin = 'org.kde.image'; "
                          "d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General']; "
                          "d.writeConfig('Image', 'file://%2'); d.writeConfig('FillMode', 0);\n")
                          .arg(i)
                          .arg(files[i]);
        }
        return session_.runTool(
            QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--print-reply"),
             QStringLiteral("--dest=org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
             QStringLiteral("org.kde.PlasmaShell.evaluateScript"),
             QStringLiteral("string:") + script});
    };
    ownTool_ = [&](const QString& file) { return ownToolEach({file, file}); };
    panels_ = QMargins(0, 0, 0, 60);  // the panel along the bottom edge
    region_ = monitors[0].geometry;
    ASSERT_TRUE(showFirstPicture());

    target_.kind = DesktopKind::Kde;
    target_.bus = session_.bus().connection();
    target_.x11Display = display;
    proveEachRegion(monitors, QStringLiteral("KDE Plasma 5.27, two monitors"));

    const WallpaperSet own = ComposeNoise(monitors, 3);
    const QStringList files = writeEachRegion(monitors, own);
    proveOwnToolOnEachRegion(
        monitors, own, [&] { return ownToolEach(files); },
        QStringLiteral("KDE Plasma 5.27, two monitors"),
        QStringLiteral("evaluateScript (dbus-send)"));
}

// Two monitors of different sizes, one spanning bitmap: each monitor's region shows its own
// composition, twice through the same Vorkel.bmp; then the desktop's own tool with a spanning
// bitmap of its own, timed alike.
struct SpannedCase {
    const char* name;
    DesktopKind kind;
    const char* schema;
    const char* currentDesktop;
    bool systemBus;
    QMargins panels;
    QList<std::pair<QString, QString>> tools;
};

class Spanned : public HeavyDesktop, public ::testing::WithParamInterface<SpannedCase> {};

TEST_P(Spanned, EachMonitorShowsItsRegion) {
    const SpannedCase& c = GetParam();
    SKIP_UNLESS(haveTools(c.tools));
    SKIP_UNLESS(haveTools(kGSettingsTools));
    missing_ = testing::XorgDummyServer::Unavailable();
    SKIP_UNLESS(missing_.isEmpty());
    SKIP_UNLESS(startSession(QSize()));
    testing::XorgDummyServer xorg;
    ASSERT_NO_FATAL_FAILURE(useDummyXorg(xorg, {kLeft, kRight}));
    const QString display = xorg.display();
    QString why;
    SKIP_UNLESS(startGSettingsSession(c.currentDesktop, c.systemBus));

    const QString schema = QLatin1String(c.schema);
    const bool uri = c.kind != DesktopKind::Mate;
    const auto setPicture = [&](const QString& file) {
        return gsettingsSet(
            schema, uri ? QStringLiteral("picture-uri") : QStringLiteral("picture-filename"),
            uri ? QUrl::fromLocalFile(file).toString() : file);
    };
    ASSERT_EQ(gsettingsSet(schema, QStringLiteral("picture-options"), QStringLiteral("stretched")),
              QString());
    ownTool_ = [&](const QString& file) {
        if (c.kind == DesktopKind::Gnome) {  // leaves the overview GNOME starts in
            session_.runTool(QStringLiteral("xdotool"),
                             {QStringLiteral("key"), QStringLiteral("Escape")});
        }
        return setPicture(file);
    };
    ASSERT_TRUE(startDesktop(c.kind, &why)) << why.toStdString() << session_.logs().toStdString();
    ASSERT_TRUE(xorg.layOut({kLeft, kRight}, &why)) << why.toStdString();
    const MonitorList monitors = X11Monitors(display, &why);
    ASSERT_EQ(monitors.size(), 2) << why.toStdString();
    EXPECT_EQ(monitors[0].geometry, kLeft);
    EXPECT_EQ(monitors[1].geometry, kRight);
    panels_ = c.panels;
    region_ = monitors[0].geometry;
    ASSERT_TRUE(showFirstPicture());

    target_.kind = c.kind;
    target_.x11Display = display;
    EXPECT_EQ(CurrentMonitors(target_), monitors);
    proveEachRegion(monitors, QLatin1String(c.name) + QStringLiteral(", spanned"));

    const WallpaperSet own = ComposeNoise(monitors, 3);
    const QString file = session_.path(QStringLiteral("own-spanned.bmp"));
    ASSERT_TRUE(compose::WriteWallpaperBitmap(own.bitmap, file));
    ASSERT_EQ(gsettingsSet(schema, QStringLiteral("picture-options"), QStringLiteral("spanned")),
              QString());
    proveOwnToolOnEachRegion(
        monitors, own, [&] { return setPicture(file); },
        QLatin1String(c.name) + QStringLiteral(", spanned"), QStringLiteral("gsettings set"));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, Spanned,
    ::testing::Values(SpannedCase{"GNOME Shell 43 (--x11)",
                                  DesktopKind::Gnome,
                                  "org.gnome.desktop.background",
                                  "GNOME",
                                  true,
                                  QMargins(0, 40, 0, 0),
                                  {{QStringLiteral("gnome-shell"), QStringLiteral("gnome-shell")},
                                   {QStringLiteral("xdotool"), QStringLiteral("xdotool")}}},
                      SpannedCase{"Cinnamon",
                                  DesktopKind::Cinnamon,
                                  "org.cinnamon.desktop.background",
                                  "X-Cinnamon",
                                  true,
                                  QMargins(0, 0, 0, 50),
                                  {{QStringLiteral("cinnamon-session"),
                                    QStringLiteral("cinnamon-session")}}},
                      SpannedCase{"MATE (caja)",
                                  DesktopKind::Mate,
                                  "org.mate.background",
                                  "MATE",
                                  false,
                                  QMargins(),
                                  {{QStringLiteral("caja"), QStringLiteral("caja")}}}),
    [](const ::testing::TestParamInfo<SpannedCase>& param) {
        return std::string(param.param.kind == DesktopKind::Gnome      ? "Gnome"
                           : param.param.kind == DesktopKind::Cinnamon ? "Cinnamon"
                                                                       : "Mate");
    });

}  // namespace
}  // namespace vorkel::desktop
