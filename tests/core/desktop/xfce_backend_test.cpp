// XFCE against a real xfconfd on a private bus.
#include "core/desktop/xfce_backend.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/desktop/data_folder.h"
#include "core/desktop/handover_link.h"
#include "core/desktop/wallpaper_set.h"
#include "core/desktop/wallpaper_setter.h"
#include "support/bus_names.h"
#include "support/private_bus.h"
#include "support/qt_application.h"
#include "support/stand_in_tools.h"

namespace vorkel::desktop {
namespace {

// Registers the Qt application environment with gtest during static initialisation; the variable
// only holds the returned pointer.
const auto* const gApp = ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

// The xfconf channel that holds the desktop backdrop keys.
const QString kChannel = QStringLiteral("xfce4-desktop");

// Builds a call to one method of the Xfconf service; the caller sends it on the private bus.
QDBusMessage Xfconf(const QString& method, const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.xfce.Xfconf"),
                                                       QStringLiteral("/org/xfce/Xfconf"),
                                                       QStringLiteral("org.xfce.Xfconf"), method);
    call.setArguments(args);
    return call;
}

class XfceTest : public ::testing::Test {
  protected:
    // Each test gets its own bus and xfconfd, with HOME and XDG_CONFIG_HOME inside a temporary
    // folder so the user's settings are not touched; a missing bus or xfconfd skips the test.
    void SetUp() override {
        QString why;
        if (!bus_.start(&why)) {
            GTEST_SKIP() << why.toStdString();
        }
        const QString xfconfd = testing::FindTool(QStringLiteral("xfconfd"));
        if (xfconfd.isEmpty()) {
            GTEST_SKIP() << "xfconfd is not installed (package xfconf)";
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        ASSERT_TRUE(xfconfd_.start(xfconfd, {}, env)) << xfconfd_.errorString().toStdString();
        // Waits until xfconfd owns org.xfce.Xfconf, so the first call is not sent before it can
        // answer.
        ASSERT_TRUE(testing::WaitForBusName(bus_.connection(), QStringLiteral("org.xfce.Xfconf")));
        // A path with an apostrophe and a space; the file itself is never created, because only
        // the stored string is compared.
        path_ = home_.filePath(QStringLiteral("Tom's pictures/Vorkel.bmp"));
    }

    // An error reply or empty reply gives an invalid QVariant, which the tests use to show that a
    // key does not exist.
    QVariant property(const QString& name) const {
        const QDBusMessage reply =
            bus_.connection().call(Xfconf(QStringLiteral("GetProperty"), {kChannel, name}));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return {};
        }
        // GetProperty's value arrives wrapped in a D-Bus variant, which is unwrapped here.
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    }
    // The value is wrapped in QDBusVariant for SetProperty, and an error reply fails the test.
    void setProperty(const QString& name, const QVariant& value) {
        const QDBusMessage reply = bus_.connection().call(
            Xfconf(QStringLiteral("SetProperty"),
                   {kChannel, name, QVariant::fromValue(QDBusVariant(value))}));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    QTemporaryDir home_;
    testing::PrivateBus bus_;
    testing::HelperProcess xfconfd_;
    QString path_;
};

// With no backdrop keys yet, workspace0 is created for each monitor name given, with last-image
// set to the path and image-style set to 3.
TEST_F(XfceTest, CreatesABackdropForEachScreenWhenThereIsNone) {
    const WallpaperResult result = SetXfceWallpaper(
        bus_.connection(), path_, {QStringLiteral("Virtual-1"), QStringLiteral("HDMI-2")});
    ASSERT_EQ(result.status, WallpaperStatus::Applied) << result.message.toStdString();
    for (const QString& monitor : {QStringLiteral("Virtual-1"), QStringLiteral("HDMI-2")}) {
        const QString prefix =
            QStringLiteral("/backdrop/screen0/monitor") + monitor + QStringLiteral("/workspace0/");
        EXPECT_EQ(property(prefix + QStringLiteral("last-image")), QVariant(path_));
        EXPECT_EQ(property(prefix + QStringLiteral("image-style")), QVariant(3));
    }
}

// Existing backdrops are found from their keys, whatever their workspace or monitor name; when
// some exist, the monitor name passed in gets no new key, and keys such as color-style are left
// alone.
TEST_F(XfceTest, EveryExistingBackdropGetsThePicture) {
    const QStringList existing{QStringLiteral("/backdrop/screen0/monitor0/workspace0"),
                               QStringLiteral("/backdrop/screen0/monitor0/workspace3"),
                               QStringLiteral("/backdrop/screen0/monitoreDP-1/workspace1")};
    for (const QString& prefix : existing) {
        setProperty(prefix + QStringLiteral("/last-image"), QStringLiteral("/old.png"));
        setProperty(prefix + QStringLiteral("/image-style"), 5);
    }
    setProperty(QStringLiteral("/backdrop/screen0/monitor0/workspace0/color-style"), 0);

    ASSERT_TRUE(SetXfceWallpaper(bus_.connection(), path_, {QStringLiteral("Unused-9")}).applied());
    for (const QString& prefix : existing) {
        EXPECT_EQ(property(prefix + QStringLiteral("/last-image")), QVariant(path_))
            << prefix.toStdString();
        EXPECT_EQ(property(prefix + QStringLiteral("/image-style")), QVariant(3));
    }
    EXPECT_FALSE(property(QStringLiteral("/backdrop/screen0/monitorUnused-9/workspace0/last-image"))
                     .isValid());
    EXPECT_EQ(property(QStringLiteral("/backdrop/screen0/monitor0/workspace0/color-style")),
              QVariant(0));
}

// Each change through SetDesktopWallpaper stores a new handover name holding Vorkel.bmp's bytes
// and deletes the old one; once xfconfd stops, its saved channel file holds the latest name.
TEST_F(XfceTest, SamePathTwiceGivesANewNameAndIsKeptOnDisk) {
    DesktopTarget xfce;
    xfce.kind = DesktopKind::Xfce;
    xfce.bus = bus_.connection();
    xfce.monitorNames = {QStringLiteral("Virtual-1")};
    const QString dataFolder = DataFolderPathFor(home_.filePath(QStringLiteral("Documents")));
    const QString key = QStringLiteral("/backdrop/screen0/monitorVirtual-1/workspace0/last-image");

    ASSERT_TRUE(
        SetDesktopWallpaper(imaging::Bitmap32(2, 2, 0xFF0000FFu), dataFolder, xfce).applied());
    const QString first = property(key).toString();
    ASSERT_TRUE(
        SetDesktopWallpaper(imaging::Bitmap32(2, 2, 0xFF00FF00u), dataFolder, xfce).applied());
    const QString second = property(key).toString();

    EXPECT_NE(first, second);
    EXPECT_TRUE(HandoverLink::IsHandoverName(QFileInfo(second).fileName()));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(testing::ReadFileBytes(second),
              testing::ReadFileBytes(WallpaperFilePath(dataFolder)));

    // xfconfd writes its channels to the user's configuration when it ends.
    xfconfd_.stop();
    const QByteArray saved = testing::ReadFileBytes(home_.filePath(
        QStringLiteral("config/xfce4/xfconf/xfce-perchannel-xml/xfce4-desktop.xml")));
    EXPECT_TRUE(saved.contains(second.toUtf8())) << saved.toStdString();
}

// A named monitor's keys get that monitor's file on every workspace. Keys of monitors not in the
// list, including DP-10, which only begins with DP-1, get /p/Vorkel.bmp, the HDMI-2 entry's file.
// HDMI-2 has no keys, so its key is created.
TEST_F(XfceTest, EachMonitorGetsItsOwnFileAndAbsentMonitorsThePrimarys) {
    const QString old = QStringLiteral("/old.png");
    for (const char* prefix :
         {"/backdrop/screen0/monitorDP-1/workspace0", "/backdrop/screen0/monitorDP-1/workspace2",
          "/backdrop/screen0/monitorDP-10/workspace0",
          "/backdrop/screen0/monitorGone-3/workspace0"}) {
        setProperty(QLatin1String(prefix) + QStringLiteral("/last-image"), old);
    }
    const WallpaperResult result = SetXfceMonitorWallpapers(
        bus_.connection(), {{QStringLiteral("HDMI-2"), QStringLiteral("/p/Vorkel.bmp")},
                            {QStringLiteral("DP-1"), QStringLiteral("/p/Vorkel-DP-1.bmp")},
                            {QStringLiteral("bad/name"), QStringLiteral("/p/x.bmp")}});
    ASSERT_TRUE(result.applied()) << result.message.toStdString();
    const struct {
        const char* prefix;
        const char* file;
    } expected[] = {
        {"/backdrop/screen0/monitorHDMI-2/workspace0", "/p/Vorkel.bmp"},  // created
        {"/backdrop/screen0/monitorDP-1/workspace0", "/p/Vorkel-DP-1.bmp"},
        {"/backdrop/screen0/monitorDP-1/workspace2", "/p/Vorkel-DP-1.bmp"},
        {"/backdrop/screen0/monitorDP-10/workspace0", "/p/Vorkel.bmp"},  // not DP-1's
        {"/backdrop/screen0/monitorGone-3/workspace0", "/p/Vorkel.bmp"},
    };
    for (const auto& [prefix, file] : expected) {
        EXPECT_EQ(property(QLatin1String(prefix) + QStringLiteral("/last-image")),
                  QVariant(QLatin1String(file)))
            << prefix;
        EXPECT_EQ(property(QLatin1String(prefix) + QStringLiteral("/image-style")), QVariant(3))
            << prefix;
    }
    // A monitor name containing a slash would add a key level, so no key is made for it.
    EXPECT_FALSE(property(QStringLiteral("/backdrop/screen0/monitorbad/name/workspace0/last-image"))
                     .isValid());
}

// Two monitors through the wallpaper set: each key gets a new name of its own monitor's file
// at each change, and a change removes only the earlier names of the same file.
TEST_F(XfceTest, WallpaperSetHandsEachMonitorItsFileUnderANewName) {
    DesktopTarget xfce;
    xfce.kind = DesktopKind::Xfce;
    xfce.bus = bus_.connection();
    const QString dataFolder = DataFolderPathFor(home_.filePath(QStringLiteral("Documents")));
    // DP-1 is the primary at 4×2 and HDMI-2 is 2×2 to its right; the primary's file is Vorkel.bmp
    // and HDMI-2 has its own monitor file.
    const MonitorList monitors{{QStringLiteral("DP-1"), QRect(0, 0, 4, 2), 1.0, true},
                               {QStringLiteral("HDMI-2"), QRect(4, 0, 2, 2), 1.0, false}};
    const auto key = [](const char* monitor) {
        return QStringLiteral("/backdrop/screen0/monitor%1/workspace0/last-image")
            .arg(QLatin1String(monitor));
    };
    QStringList shownBefore;
    for (std::uint32_t colour : {0xFF0000FFu, 0xFF00FF00u}) {
        // The primary gets the loop colour and the other monitor its bitwise inverse with alpha
        // forced on; for example, 0xFF0000FF gives 0xFFFFFF00, so the two files differ.
        const WallpaperSet set = ComposeWallpaperSet(monitors, [&](const Monitor& m) {
            return imaging::Bitmap32(m.geometry.width(), m.geometry.height(),
                                     m.primary ? colour : ~colour | 0xFF000000u);
        });
        ASSERT_TRUE(SetDesktopWallpaperSet(set, dataFolder, xfce).applied());
        const QString primary = property(key("DP-1")).toString();
        const QString other = property(key("HDMI-2")).toString();
        EXPECT_TRUE(HandoverLink::IsHandoverName(QFileInfo(primary).fileName()));
        EXPECT_TRUE(HandoverLink::IsHandoverName(QFileInfo(other).fileName()));
        EXPECT_EQ(testing::ReadFileBytes(primary),
                  testing::ReadFileBytes(WallpaperFilePath(dataFolder)));
        EXPECT_EQ(testing::ReadFileBytes(other), testing::ReadFileBytes(MonitorWallpaperFilePath(
                                                     dataFolder, QStringLiteral("HDMI-2"))));
        // From the second round on, both names from the round before must have been deleted.
        for (const QString& before : shownBefore) {
            EXPECT_FALSE(QFileInfo::exists(before)) << before.toStdString();
        }
        shownBefore = {primary, other};
    }
}

// A bus with no xfconfd: the call fails, and the message names the service it could not reach.
TEST(XfceWithoutXfconfd, FailsWithTheBussText) {
    testing::PrivateBus bus;
    QString why;
    if (!bus.start(&why)) {
        GTEST_SKIP() << why.toStdString();
    }
    const WallpaperResult result = SetXfceWallpaper(bus.connection(), QStringLiteral("/x.bmp"), {});
    EXPECT_EQ(result.status, WallpaperStatus::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("org.xfce.Xfconf")))
        << result.message.toStdString();
}

}  // namespace
}  // namespace vorkel::desktop
