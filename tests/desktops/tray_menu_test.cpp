// The tray menu under sway with swaybar as the tray host: the real program, the real bar. swaybar
// 1.7 draws no menus; on a right click it asks the program to show its own (ContextMenu). Under
// Wayland a menu that no click of the program's own opened cannot be a popup, so it must come up
// as a small floating window at its own size (not a tiled window filling the screen) and close
// when it loses the focus. Hosts that draw menus find the menu exported over D-Bus.
// (The QCoreApplication comes from the environment light_desktops_test.cpp registers.)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QThread>

#include <gtest/gtest.h>

#include "desktop_session.h"
#include "sway_session.h"

namespace vorkel::desktop {
namespace {

using testing::DesktopSession;

constexpr QSize kOutput(640, 480);
constexpr int kStartUpMs = 90000;
constexpr int kMenuMs = 10000;

// The windows of process `pid` in sway's tree, with "floating" set on floating ones.
QList<QJsonObject> WindowsOf(const DesktopSession& session, qint64 pid) {
    QByteArray tree;
    if (!session
             .runTool(QStringLiteral("swaymsg"),
                      {QStringLiteral("-t"), QStringLiteral("get_tree"), QStringLiteral("-r")},
                      &tree)
             .isEmpty()) {
        return {};
    }
    QList<QJsonObject> found;
    std::function<void(const QJsonObject&, bool)> walk = [&](const QJsonObject& node,
                                                             bool floating) {
        if (node.value(QStringLiteral("pid")).toInteger() == pid) {
            QJsonObject window = node;
            window.insert(QStringLiteral("floating"), floating);
            found << window;
        }
        for (const QJsonValue child : node.value(QStringLiteral("nodes")).toArray()) {
            walk(child.toObject(), false);
        }
        for (const QJsonValue child : node.value(QStringLiteral("floating_nodes")).toArray()) {
            walk(child.toObject(), true);
        }
    };
    walk(QJsonDocument::fromJson(tree).object(), false);
    return found;
}

// A property of a D-Bus object, read with Properties.Get; invalid when it cannot be read.
QVariant Property(const QDBusConnection& bus, const QString& service, const QString& path,
                  const QString& interface, const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << interface << name;
    const QDBusMessage reply = bus.call(get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// The tray item swaybar's watcher registered ("service/path"), or empty.
QString WaitForTrayItem(const QDBusConnection& bus) {
    const QDeadlineTimer deadline(kStartUpMs);
    while (!deadline.hasExpired()) {
        const QStringList items = Property(bus, QStringLiteral("org.kde.StatusNotifierWatcher"),
                                           QStringLiteral("/StatusNotifierWatcher"),
                                           QStringLiteral("org.kde.StatusNotifierWatcher"),
                                           QStringLiteral("RegisteredStatusNotifierItems"))
                                      .toStringList();
        if (!items.isEmpty()) {
            return items.constFirst();
        }
        QThread::msleep(100);
    }
    return {};
}

TEST(TrayOnSway, TheMenuFloatsAtItsSizeAndClosesWhenItLosesTheFocus) {
    for (const char* tool : {"sway", "swaybar", "swaymsg", "dbus-send"}) {
        if (testing::FindTool(QLatin1String(tool)).isEmpty()) {
            GTEST_SKIP() << tool << " is not installed (packages sway, dbus)";
        }
    }
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                       QStringLiteral("/platforms/libqwayland-generic.so"))) {
        GTEST_SKIP() << "Qt's Wayland platform is not installed (package qt6-wayland)";
    }
    DesktopSession session;
    QString why;
    ASSERT_TRUE(session.start(QSize(), &why, /*busForEveryUser=*/true)) << why.toStdString();
    ASSERT_TRUE(testing::StartSway(session, {kOutput}, &why, /*bar=*/true)) << why.toStdString();
    session.setVariable("QT_QPA_PLATFORM", QStringLiteral("wayland"));
    // The tray host first, as at a log-in: swaybar's watcher is on the bus before Vorkel looks
    // for a tray (started together, Vorkel sometimes looked first and the item never reached it).
    const QDBusConnection hostBus = session.bus().connection();
    const QDeadlineTimer hostUp(kStartUpMs);
    while (!hostBus.interface()
                ->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"))
                .value() &&
           !hostUp.hasExpired()) {
        QThread::msleep(100);
    }
    ASSERT_TRUE(hostBus.interface()
                    ->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"))
                    .value())
        << "swaybar's tray watcher never came up\n"
        << session.logs().toStdString();
    testing::HelperProcess* vorkel =
        session.startComponent(QStringLiteral(VORKEL_PROGRAM), {}, &why);
    ASSERT_NE(vorkel, nullptr) << why.toStdString();

    const QDBusConnection bus = session.bus().connection();
    const QString item = WaitForTrayItem(bus);
    ASSERT_FALSE(item.isEmpty()) << "Vorkel's tray icon never reached swaybar\n"
                                 << session.logs().toStdString();
    const qsizetype slash = item.indexOf(QLatin1Char('/'));
    const QString service = item.left(slash);
    const QString path = slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash);

    // Exported for hosts that draw menus: the items are there.
    const QString menuPath =
        Property(bus, service, path, QStringLiteral("org.kde.StatusNotifierItem"),
                 QStringLiteral("Menu"))
            .value<QDBusObjectPath>()
            .path();
    ASSERT_FALSE(menuPath.isEmpty());
    EXPECT_NE(menuPath.toStdString(), "/NO_DBUSMENU");
    QByteArray layout;
    EXPECT_EQ(
        session
            .runTool(QStringLiteral("dbus-send"),
                     {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                      QStringLiteral("--dest=") + service, menuPath,
                      QStringLiteral("com.canonical.dbusmenu.GetLayout"), QStringLiteral("int32:0"),
                      QStringLiteral("int32:-1"), QStringLiteral("array:string:label")},
                     &layout)
            .toStdString(),
        "");
    EXPECT_TRUE(layout.contains("\"Open Vorkel\"")) << layout.toStdString();
    EXPECT_TRUE(layout.contains("\"Exit\"")) << layout.toStdString();

    // The right click of swaybar 1.7.
    QDBusMessage click = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("ContextMenu"));
    click << 0 << 0;
    ASSERT_NE(bus.call(click).type(), QDBusMessage::ErrorMessage);
    QList<QJsonObject> windows;
    for (const QDeadlineTimer deadline(kMenuMs); windows.isEmpty() && !deadline.hasExpired();) {
        QThread::msleep(100);
        windows = WindowsOf(session, vorkel->pid());
    }
    ASSERT_EQ(windows.size(), 1) << "the menu did not come up as one window\n"
                                 << session.logs().toStdString();
    const QJsonObject menu = windows.constFirst();
    const QJsonObject rect = menu.value(QStringLiteral("rect")).toObject();
    EXPECT_TRUE(menu.value(QStringLiteral("floating")).toBool())
        << QJsonDocument(menu).toJson().toStdString();
    EXPECT_LT(rect.value(QStringLiteral("width")).toInt(), kOutput.width() / 2);
    EXPECT_LT(rect.value(QStringLiteral("height")).toInt(), kOutput.height() / 2);

    // Another workspace takes the focus: the menu closes.
    EXPECT_EQ(
        session
            .runTool(QStringLiteral("swaymsg"), {QStringLiteral("workspace"), QStringLiteral("2")})
            .toStdString(),
        "");
    for (const QDeadlineTimer deadline(kMenuMs); !windows.isEmpty() && !deadline.hasExpired();) {
        QThread::msleep(100);
        windows = WindowsOf(session, vorkel->pid());
    }
    EXPECT_TRUE(windows.isEmpty()) << "the menu stayed open without the focus";
}

}  // namespace
}  // namespace vorkel::desktop
