// Vorkel's core against the real desktop components, each in a private session: the desktop's own
// tool shows a first picture (the desktop is up), Vorkel changes the wallpaper twice through the
// same Vorkel.bmp, and each time the screen is read back and compared with the picture. The times
// from the start of each change to the screen showing it are printed beside the time of the
// desktop's own tool.
#include <QDir>

// GIO's headers use "signals" as a member name: fine because our targets set QT_NO_KEYWORDS.
#include <gio/gio.h>

#include "desktop_proof.h"
#include "randr_monitors.h"
#include "support/qt_application.h"
#include "sway_session.h"
#include "xorg_dummy.h"

namespace vorkel::desktop {
namespace {

using testing::DesktopSession;

const auto* const gApp = ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

using testing::kChangeMs;
using testing::kStartUpMs;

constexpr QSize kScreen(320, 240);

const QList<std::pair<QString, QString>> kXfceTools = {
    {QStringLiteral("xfdesktop"), QStringLiteral("xfdesktop4")},
    {QStringLiteral("xfconfd"), QStringLiteral("xfconf")},
    {QStringLiteral("xfconf-query"), QStringLiteral("xfconf")}};

class LightDesktop : public testing::DesktopProof {
  protected:
    // XFCE's settings store on the session bus, for xfdesktop and xfconf-query.
    bool startXfconf(QString* why) {
        return session_.startComponent(testing::FindTool(QStringLiteral("xfconfd")), {}, why) &&
               waitForBusName(QStringLiteral("org.xfce.Xfconf"));
    }

    QString xfconfSet(const QString& property, const QString& type, const QString& value) {
        return session_.runTool(
            QStringLiteral("xfconf-query"),
            {QStringLiteral("-c"), QStringLiteral("xfce4-desktop"), QStringLiteral("-p"), property,
             QStringLiteral("-n"), QStringLiteral("-t"), type, QStringLiteral("-s"), value});
    }
};

TEST_F(LightDesktop, Xfce) {
    SKIP_UNLESS(haveTools(kXfceTools));
    SKIP_UNLESS(startSession(kScreen));
    QString why;
    ASSERT_TRUE(startXfconf(&why)) << why.toStdString();
    // Xvfb's one RandR monitor is called "screen".
    const QString backdrop = QStringLiteral("/backdrop/screen0/monitorscreen/workspace0/");
    ownTool_ = [&](const QString& file) {
        return xfconfSet(backdrop + QStringLiteral("last-image"), QStringLiteral("string"), file);
    };
    // No desktop icons, stretched.
    ASSERT_EQ(xfconfSet(QStringLiteral("/desktop-icons/style"), QStringLiteral("int"),
                        QStringLiteral("0")),
              QString());
    ASSERT_EQ(xfconfSet(backdrop + QStringLiteral("image-style"), QStringLiteral("int"),
                        QStringLiteral("3")),
              QString());
    ASSERT_TRUE(session_.startComponent(testing::FindTool(QStringLiteral("xfdesktop")),
                                        {QStringLiteral("--disable-wm-check")}, &why))
        << why.toStdString();
    // Without a window manager xfdesktop draws nothing until the backdrop changes.
    ASSERT_TRUE(waitForBusName(QStringLiteral("org.xfce.xfdesktop")))
        << session_.logs().toStdString();
    ASSERT_TRUE(showFirstPicture());

    target_.kind = DesktopKind::Xfce;
    target_.bus = session_.bus().connection();
    proveTwoChanges(QStringLiteral("XFCE (xfdesktop)"), QStringLiteral("xfconf-query"));
}

// pcmanfm-qt and pcmanfm take the same arguments.
QString PcmanfmSetWallpaper(const DesktopSession& session, const QString& program,
                            const QString& file) {
    return session.runTool(program, {QStringLiteral("--set-wallpaper=") + file,
                                     QStringLiteral("--wallpaper-mode=stretch")});
}

TEST_F(LightDesktop, Lxqt) {
    const QString program = QStringLiteral("pcmanfm-qt");
    SKIP_UNLESS(haveTools({{program, QStringLiteral("pcmanfm-qt")}}));
    SKIP_UNLESS(startSession(kScreen));
    QString why;
    const auto startDesktop = [&] {
        return session_.startComponent(testing::FindTool(program), {QStringLiteral("--desktop")},
                                       &why);
    };
    testing::HelperProcess* desktop = startDesktop();
    ASSERT_TRUE(desktop) << why.toStdString();
    ASSERT_TRUE(waitForBusName(QStringLiteral("org.pcmanfm.PCManFM")))
        << session_.logs().toStdString();
    ownTool_ = [&](const QString& file) { return PcmanfmSetWallpaper(session_, program, file); };
    ASSERT_TRUE(showFirstPicture());

    target_.kind = DesktopKind::Lxqt;
    proveTwoChanges(QStringLiteral("LXQt (pcmanfm-qt)"), program);

    // The next log-in: pcmanfm-qt starts from what it stored. Vorkel's start-up puts the
    // wallpaper back where pcmanfm-qt stored it with a mode that does not show it.
    const imaging::Bitmap32 vorkels = testing::NoisePicture(kScreen, 5);
    showWithVorkel(vorkels, QStringLiteral("Vorkel's change before the log-out"));
    desktop->stop();
    ASSERT_TRUE(startDesktop()) << why.toStdString();
    ASSERT_TRUE(waitForBusName(QStringLiteral("org.pcmanfm.PCManFM")));
    QElapsedTimer since;
    since.start();
    const WallpaperResult restored = RestoreWallpaperAtStartup(dataFolder_, target_);
    EXPECT_TRUE(restored.applied()) << restored.message.toStdString();
    EXPECT_GE(waitShown(vorkels, since, kChangeMs, QStringLiteral("the restored wallpaper")), 0);
}

TEST_F(LightDesktop, Lxde) {
    const QString program = QStringLiteral("pcmanfm");
    SKIP_UNLESS(haveTools({{program, QStringLiteral("pcmanfm")}}));
    SKIP_UNLESS(startSession(kScreen));
    QString why;
    ASSERT_TRUE(
        session_.startComponent(testing::FindTool(program), {QStringLiteral("--desktop")}, &why))
        << why.toStdString();
    // pcmanfm listens on a socket in the runtime folder once its desktop runs.
    const QDeadlineTimer deadline(kStartUpMs);
    while (QDir(session_.runtimeDir())
               .entryList({QStringLiteral("pcmanfm-socket*")}, QDir::System)
               .isEmpty()) {
        ASSERT_FALSE(deadline.hasExpired()) << session_.logs().toStdString();
        QThread::msleep(50);
    }
    ownTool_ = [&](const QString& file) { return PcmanfmSetWallpaper(session_, program, file); };
    ASSERT_TRUE(showFirstPicture());
    target_.kind = DesktopKind::Lxde;
    proveTwoChanges(QStringLiteral("LXDE (pcmanfm)"), program);
}

TEST_F(LightDesktop, Mate) {
    SKIP_UNLESS(haveTools(
        {{QStringLiteral("caja"), QStringLiteral("caja")},
         {QStringLiteral("gsettings"), QStringLiteral("libglib2.0-bin")},
         {QStringLiteral("/usr/libexec/dconf-service"), QStringLiteral("dconf-service")}}));
    SKIP_UNLESS(startSession(kScreen));
    QString why;
    // GSettings in this process reaches dconf over the private bus; GIO would end the process
    // when that bus goes away at the end of the test.
    GDBusConnection* gioBus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_TRUE(gioBus);
    g_dbus_connection_set_exit_on_close(gioBus, FALSE);
    // The settings store of a MATE session: dconf, on the private bus.
    ASSERT_TRUE(session_.startComponent(QStringLiteral("/usr/libexec/dconf-service"), {}, &why))
        << why.toStdString();
    ASSERT_TRUE(waitForBusName(QStringLiteral("ca.desrt.dconf")));
    const auto set = [this](const char* schema, const char* key, const QString& value) {
        return session_.runTool(
            QStringLiteral("gsettings"),
            {QStringLiteral("set"), QLatin1String(schema), QLatin1String(key), value});
    };
    for (const char* icon : {"computer-icon-visible", "home-icon-visible", "trash-icon-visible",
                             "volumes-visible", "network-icon-visible"}) {
        set("org.mate.caja.desktop", icon, QStringLiteral("false"));
    }
    ownTool_ = [&](const QString& file) {
        return set("org.mate.background", "picture-filename", file);
    };
    ASSERT_EQ(set("org.mate.background", "picture-options", QStringLiteral("stretched")),
              QString());
    const imaging::Bitmap32 first = testing::NoisePicture(kScreen, 1);
    ASSERT_TRUE(compose::WriteWallpaperBitmap(first, session_.path(QStringLiteral("first.bmp"))));
    ASSERT_EQ(ownTool_(session_.path(QStringLiteral("first.bmp"))), QString());
    ASSERT_TRUE(session_.startComponent(
        testing::FindTool(QStringLiteral("caja")),
        {QStringLiteral("--no-default-window"), QStringLiteral("--force-desktop")}, &why))
        << why.toStdString();
    QElapsedTimer since;
    since.start();
    ASSERT_GE(waitShown(first, since, kStartUpMs, QStringLiteral("caja's first picture")), 0);
    target_.kind = DesktopKind::Mate;
    proveTwoChanges(QStringLiteral("MATE (caja)"), QStringLiteral("gsettings set"));
}

TEST_F(LightDesktop, Sway) {
    SKIP_UNLESS(haveTools({{QStringLiteral("sway"), QStringLiteral("sway")},
                           {QStringLiteral("swaybg"), QStringLiteral("swaybg")},
                           {QStringLiteral("swaymsg"), QStringLiteral("sway")},
                           {QStringLiteral("grim"), QStringLiteral("grim")}}));
    SKIP_UNLESS(startSession(QSize()));
    QString why;
    ASSERT_TRUE(testing::StartSway(session_, {kScreen}, &why)) << why.toStdString();
    const QProcessEnvironment env = session_.environment();
    grab_ = [env] { return testing::WaylandScreenImage(env); };
    region_ = QRect(QPoint(0, 0), kScreen);
    ownTool_ = [&](const QString& file) {
        return session_.runTool(QStringLiteral("swaymsg"),
                                {QStringLiteral("output"), QStringLiteral("*"),
                                 QStringLiteral("bg"), file, QStringLiteral("stretch")});
    };
    ASSERT_TRUE(showFirstPicture());
    target_.kind = DesktopKind::Sway;
    proveTwoChanges(QStringLiteral("sway"), QStringLiteral("swaymsg"));
}

// Two monitors of different sizes: each monitor's region of the screen shows its own
// composition, twice through the same Vorkel.bmp.
class TwoMonitors : public LightDesktop {};

const QRect kLeft(0, 0, 320, 240);
const QRect kRight(320, 0, 200, 160);

// Plain X11 under Xvfb with two RandR monitors (as "xrandr --setmonitor" makes them).
TEST_F(TwoMonitors, X11) {
    SKIP_UNLESS(startSession(QSize(520, 240)));
    testing::RandrMonitors randr(session_.display());
    QString why;
    ASSERT_TRUE(randr.add(QStringLiteral("LEFT"), kLeft, false, &why)) << why.toStdString();
    ASSERT_TRUE(randr.add(QStringLiteral("RIGHT"), kRight, true, &why)) << why.toStdString();

    const MonitorList monitors = X11Monitors(session_.display(), &why);
    ASSERT_EQ(monitors.size(), 2) << why.toStdString();
    EXPECT_EQ(monitors[0], (Monitor{QStringLiteral("RIGHT"), kRight, 1.0, true}));
    EXPECT_EQ(monitors[1], (Monitor{QStringLiteral("LEFT"), kLeft, 1.0, false}));

    target_.kind = DesktopKind::X11;
    target_.x11Display = session_.display();
    EXPECT_EQ(CurrentMonitors(target_), monitors);
    proveEachRegion(monitors, QStringLiteral("X11 root, two RandR monitors"));
}

// XFCE with two monitors of different sizes: Xorg's dummy driver gives each its own RandR output
// (xfdesktop sees only monitors that hold an output; Xvfb has one). Each monitor's region shows
// its own file, through xfdesktop's keys of that monitor.
TEST_F(TwoMonitors, Xfce) {
    SKIP_UNLESS(haveTools(kXfceTools));
    missing_ = testing::XorgDummyServer::Unavailable();
    SKIP_UNLESS(missing_.isEmpty());
    SKIP_UNLESS(startSession(QSize()));
    testing::XorgDummyServer xorg;
    ASSERT_NO_FATAL_FAILURE(useDummyXorg(xorg, {kLeft, kRight}));
    const QString display = xorg.display();
    QString why;

    const MonitorList monitors = X11Monitors(display, &why);
    ASSERT_EQ(monitors.size(), 2) << why.toStdString() << xorg.log().toStdString();
    EXPECT_EQ(monitors[0], (Monitor{QStringLiteral("DUMMY0"), kLeft, 1.0, true}));
    EXPECT_EQ(monitors[1], (Monitor{QStringLiteral("DUMMY1"), kRight, 1.0, false}));

    ASSERT_TRUE(startXfconf(&why)) << why.toStdString();
    const auto backdrop = [](const Monitor& monitor, const char* key) {
        return QStringLiteral("/backdrop/screen0/monitor%1/workspace0/%2")
            .arg(monitor.name, QLatin1String(key));
    };
    ASSERT_EQ(xfconfSet(QStringLiteral("/desktop-icons/style"), QStringLiteral("int"),
                        QStringLiteral("0")),
              QString());
    for (const Monitor& monitor : monitors) {
        ASSERT_EQ(
            xfconfSet(backdrop(monitor, "image-style"), QStringLiteral("int"), QStringLiteral("3")),
            QString());
    }
    // The desktop's own tool: xfconf-query for each monitor's key.
    const auto ownToolEach = [&](const QStringList& files) {
        QString error;
        for (int i = 0; i < monitors.size() && error.isEmpty(); ++i) {
            error =
                xfconfSet(backdrop(monitors[i], "last-image"), QStringLiteral("string"), files[i]);
        }
        return error;
    };
    ownTool_ = [&](const QString& file) { return ownToolEach({file, file}); };
    ASSERT_TRUE(session_.startComponent(testing::FindTool(QStringLiteral("xfdesktop")),
                                        {QStringLiteral("--disable-wm-check")}, &why))
        << why.toStdString();
    ASSERT_TRUE(waitForBusName(QStringLiteral("org.xfce.xfdesktop")))
        << session_.logs().toStdString();
    region_ = monitors[0].geometry;
    ASSERT_TRUE(showFirstPicture());

    target_.kind = DesktopKind::Xfce;
    target_.bus = session_.bus().connection();
    target_.x11Display = display;
    EXPECT_EQ(CurrentMonitors(target_), monitors);
    proveEachRegion(monitors, QStringLiteral("XFCE (xfdesktop), two monitors"));

    // The same kind of change through xfconf-query, timed alike.
    const WallpaperSet own = ComposeNoise(monitors, 3);
    const QStringList files = writeEachRegion(monitors, own);
    proveOwnToolOnEachRegion(
        monitors, own, [&] { return ownToolEach(files); },
        QStringLiteral("XFCE (xfdesktop), two monitors"), QStringLiteral("xfconf-query"));
}

// Headless sway with two outputs.
TEST_F(TwoMonitors, Sway) {
    SKIP_UNLESS(haveTools({{QStringLiteral("sway"), QStringLiteral("sway")},
                           {QStringLiteral("swaybg"), QStringLiteral("swaybg")},
                           {QStringLiteral("grim"), QStringLiteral("grim")}}));
    SKIP_UNLESS(startSession(QSize()));
    QString why;
    ASSERT_TRUE(testing::StartSway(session_, {kLeft.size(), kRight.size()}, &why))
        << why.toStdString();
    const QProcessEnvironment env = session_.environment();
    grab_ = [env] { return testing::WaylandScreenImage(env); };

    target_.kind = DesktopKind::Sway;
    const MonitorList monitors = CurrentMonitors(target_);
    ASSERT_EQ(monitors.size(), 2) << why.toStdString();
    QRect both;
    for (const Monitor& m : monitors) {
        EXPECT_TRUE(m.geometry == kLeft || m.geometry == kRight) << m.name.toStdString();
        both |= m.geometry;
    }
    EXPECT_EQ(both, kLeft | kRight);
    proveEachRegion(monitors, QStringLiteral("sway, two outputs"));
}

}  // namespace
}  // namespace vorkel::desktop
