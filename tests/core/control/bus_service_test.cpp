/*
 * Exercises BusService on a private session bus with a FakeRemote behind it, through BusFixture:
 * calls go out from a client connection on a worker thread while this thread's event loop lets the
 * service answer. The tests compare the introspected interface with the interface XML in the
 * source tree. They check that each method reaches the Remote with its argument, and that wrongly
 * shaped, unreadable or unknown arguments are refused before it. They also read properties and the
 * PropertiesChanged and WallpaperChanged signals. Further tests cover a second copy failing to
 * take the bus name, the order of queued calls, and a caller of another user.
 */
#include "core/control/bus_service.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <atomic>

#include <gtest/gtest.h>

#include "bus_fixture.h"
#include "core/control/bus_interface.h"
#include "core/control/bus_properties.h"
#include "signal_recorder.h"
#include "support/helper_process.h"

namespace vorkel::control::testing {
namespace {

using BusServiceTest = BusFixture;

// Gives the error name of an error reply and an empty string for any other reply, so a successful
// call compares unequal to each expected error name.
QString ErrorOf(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QString();
}

// Methods, properties and signals of org.vorkel.Vorkel1 in an introspection document, each as
// "method Next(s)", "property Monitors a(ss) read", "signal WallpaperChanged(sss)".
QStringList Members(const QString& xml) {
    QStringList members;
    QXmlStreamReader reader(xml);
    // True only between the start and end of the interface named kBusInterface, so members of
    // other interfaces, such as Introspectable or Properties, are skipped.
    bool inside = false;
    QString current;
    QString signature;
    while (!reader.atEnd()) {
        reader.readNext();
        const auto name = reader.name();
        const auto attributes = reader.attributes();
        if (reader.isStartElement() && name == QLatin1String("interface")) {
            inside = attributes.value(QLatin1String("name")) == QLatin1String(kBusInterface);
        } else if (!inside) {
            continue;
        } else if (reader.isStartElement() &&
                   (name == QLatin1String("method") || name == QLatin1String("signal"))) {
            current = name.toString() + u' ' + attributes.value(QLatin1String("name")).toString();
            signature.clear();
        } else if (reader.isStartElement() && name == QLatin1String("arg")) {
            // The types of every arg, in and out alike, are joined in order, so a method Next with
            // one arg of type s becomes "method Next(s)".
            signature += attributes.value(QLatin1String("type")).toString();
        } else if (reader.isEndElement() &&
                   (name == QLatin1String("method") || name == QLatin1String("signal"))) {
            // A method or signal is listed at its end element, once all its args are read; a
            // property is listed at its start element with its type and access.
            members << current + u'(' + signature + u')';
        } else if (reader.isStartElement() && name == QLatin1String("property")) {
            members << QStringLiteral("property %1 %2 %3")
                           .arg(attributes.value(QLatin1String("name")).toString(),
                                attributes.value(QLatin1String("type")).toString(),
                                attributes.value(QLatin1String("access")).toString());
        } else if (reader.isEndElement() && name == QLatin1String("interface")) {
            inside = false;
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // The list keeps document order, so comparing two lists also compares the order of the
    // members.
    return members;
}

QString InterfaceFile() {
    // The path is formed at compile time from VORKEL_CONTROL_SOURCE_DIR; a file that cannot be
    // opened fails the test and yields an empty document.
    QFile file(QStringLiteral(VORKEL_CONTROL_SOURCE_DIR "/org.vorkel.Vorkel1.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QString::fromUtf8(file.readAll());
}

TEST_F(BusServiceTest, IntrospectionServesTheInterfaceFile) {
    const QStringList fromFile = Members(InterfaceFile());
    ASSERT_EQ(fromFile.size(), 13);  // seven methods, five properties, one signal
    const QDBusMessage reply =
        Call(QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // The served members must match the file's in names, signatures, access and order.
    EXPECT_EQ(Members(reply.arguments().constFirst().toString()), fromFile);
}

TEST_F(BusServiceTest, EveryMethodOfTheFileReachesTheRemoteWithItsArgument) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("lake.jpg"));
    // SetPicture checks its path, so a real, empty file is made for it.
    ASSERT_TRUE(QFile(picture).open(QIODevice::WriteOnly));
    const QHash<QString, QString> argumentFor = {{QStringLiteral("Next"), QStringLiteral("HDMI-1")},
                                                 {QStringLiteral("Previous"), QString()},
                                                 {QStringLiteral("SetPicture"), picture}};
    QStringList expected;
    // Methods are taken from the file, so a method added there is called here too; one that takes
    // a string but has no entry in argumentFor gets an empty string, and the expected record is
    // Name(argument).
    for (const QString& member : Members(InterfaceFile())) {
        if (!member.startsWith(QLatin1String("method "))) {
            continue;
        }
        const QString method = member.mid(7).section(u'(', 0, 0);
        const bool takesText = member.endsWith(QLatin1String("(s)"));
        const QString argument = argumentFor.value(method);
        const QDBusMessage reply =
            CallVorkel(method, takesText ? QList<QVariant>{argument} : QList<QVariant>{});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
        expected << method + u'(' + argument + u')';
    }
    EXPECT_EQ(remote_.calls, expected);
    // Seven methods, matching the count the introspection test also expects.
    EXPECT_EQ(expected.size(), 7);
}

TEST_F(BusServiceTest, ARefusalComesBackAsTheNamedErrorWithItsReason) {
    remote_.refusal = IoResult::Failure(QStringLiteral("The category Alps has no pictures"));
    // Next takes one string; an empty one reaches the Remote as Next().
    const QDBusMessage reply = CallVorkel(QStringLiteral("Next"), {QString()});
    EXPECT_EQ(ErrorOf(reply), QLatin1String(kErrorRefused));
    EXPECT_EQ(reply.errorMessage(), QStringLiteral("The category Alps has no pictures"));
    EXPECT_EQ(remote_.calls, QStringList{QStringLiteral("Next()")});
}

TEST_F(BusServiceTest, APathThatIsNoReadablePictureFileNeverReachesTheRemote) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.jpg"));
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QString path;
        QString reasonHas;
    };
    // Each path fails a different check: a folder whose name ends in .jpg, a FIFO, a missing file,
    // a relative path and an empty string. Each gets kErrorBadPicture with its own reason.
    const QList<Case> cases = {
        {folder, QStringLiteral("is a folder")},
        {fifo, QStringLiteral("not a regular file")},
        {dir.filePath(QStringLiteral("missing.jpg")), QStringLiteral("No such file")},
        {QStringLiteral("relative.jpg"), QStringLiteral("not an absolute path")},
        {QString(), QStringLiteral("No picture file")},
    };
    for (const Case& c : cases) {
        const QDBusMessage reply = CallVorkel(QStringLiteral("SetPicture"), {c.path});
        EXPECT_EQ(ErrorOf(reply), QLatin1String(kErrorBadPicture)) << c.path.toStdString();
        EXPECT_TRUE(reply.errorMessage().contains(c.reasonHas))
            << reply.errorMessage().toStdString();
    }
    EXPECT_TRUE(remote_.calls.isEmpty()) << remote_.calls.join(u' ').toStdString();
}

TEST_F(BusServiceTest, AMonitorNotShowingIsRefusedNamingTheMonitorsThatAre) {
    const QDBusMessage reply = CallVorkel(QStringLiteral("Previous"), {QStringLiteral("VGA-9")});
    EXPECT_EQ(ErrorOf(reply), QLatin1String(kErrorUnknownMonitor));
    // The message lists the monitors from the Remote's status, in their order, joined by a comma
    // and a space.
    EXPECT_EQ(reply.errorMessage(),
              QStringLiteral("No monitor named VGA-9 (monitors: DP-1, HDMI-1)"));
    EXPECT_TRUE(remote_.calls.isEmpty());
}

TEST_F(BusServiceTest, ArgumentsOfTheWrongShapeAreRefusedBeforeTheRemote) {
    // Next without its string, Pause with one, SetPicture with an integer, and a method the
    // interface lacks are refused with the standard D-Bus error names.
    EXPECT_EQ(ErrorOf(CallVorkel(QStringLiteral("Next"))),
              QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    EXPECT_EQ(ErrorOf(CallVorkel(QStringLiteral("Pause"), {QStringLiteral("now")})),
              QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    EXPECT_EQ(ErrorOf(CallVorkel(QStringLiteral("SetPicture"), {42})),
              QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    EXPECT_EQ(ErrorOf(CallVorkel(QStringLiteral("Shutdown"))),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
    EXPECT_TRUE(remote_.calls.isEmpty());
}

TEST_F(BusServiceTest, PropertiesReadBackAsTheRemotesStatus) {
    remote_.status.paused = false;
    remote_.status.nextChange = QDateTime(QDate(2026, 12, 13), QTime(21, 5), QTimeZone(3600));
    const QDBusMessage all = Call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                  QStringLiteral("GetAll"), {QLatin1String(kBusInterface)});
    ASSERT_EQ(all.type(), QDBusMessage::ReplyMessage) << all.errorMessage().toStdString();
    // GetAll answers with a dictionary of variants. NextChange travels as ISO 8601 text with its
    // offset, and StatusFromBusProperties rebuilds a status equal to the Remote's.
    EXPECT_EQ(all.signature(), QStringLiteral("a{sv}"));
    const QVariantMap properties = qdbus_cast<QVariantMap>(all.arguments().constFirst());
    EXPECT_EQ(properties.value(QStringLiteral("NextChange")).toString(),
              QStringLiteral("2026-12-13T21:05:00+01:00"));
    EXPECT_EQ(StatusFromBusProperties(properties), remote_.status);

    const QDBusMessage one =
        Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {QLatin1String(kBusInterface), QStringLiteral("Monitors")});
    ASSERT_EQ(one.type(), QDBusMessage::ReplyMessage) << one.errorMessage().toStdString();
    // Get wraps the value in a variant, so the QDBusVariant is unwrapped before the array of (ss)
    // structures is demarshalled.
    const QDBusArgument monitors =
        qvariant_cast<QDBusVariant>(one.arguments().constFirst()).variant().value<QDBusArgument>();
    EXPECT_EQ(monitors.currentSignature(), QStringLiteral("a(ss)"));
    EXPECT_EQ(qdbus_cast<QList<MonitorShowing>>(monitors), remote_.status.monitors);

    // Paused is read-only, and the refused Set leaves the Remote's paused state false.
    EXPECT_EQ(ErrorOf(Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                           {QLatin1String(kBusInterface), QStringLiteral("Paused"),
                            QVariant::fromValue(QDBusVariant(true))})),
              QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"));
    EXPECT_EQ(ErrorOf(Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                           {QLatin1String(kBusInterface), QStringLiteral("Secret")})),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"));
    EXPECT_FALSE(remote_.status.paused);
}

TEST_F(BusServiceTest, PropertiesChangedCarriesOnlyWhatChanged) {
    SignalRecorder recorder(Client(), QLatin1String(kBusPath));
    remote_.status.paused = true;
    remote_.status.category = QStringLiteral("Sea");
    // StatusChanged compares the Remote's status with what it last announced, so only Paused and
    // Category appear, in a single PropertiesChanged signal.
    service_->StatusChanged();
    const QList<QDBusMessage> signals = recorder.TakeUpTo(ServiceConnection());
    ASSERT_EQ(signals.size(), 1);
    EXPECT_EQ(signals[0].interface(), QStringLiteral("org.freedesktop.DBus.Properties"));
    EXPECT_EQ(signals[0].member(), QStringLiteral("PropertiesChanged"));
    EXPECT_EQ(signals[0].arguments().at(0).toString(), QLatin1String(kBusInterface));
    const QVariantMap changed = qdbus_cast<QVariantMap>(signals[0].arguments().at(1));
    EXPECT_EQ(changed, (QVariantMap{{QStringLiteral("Paused"), true},
                                    {QStringLiteral("Category"), QStringLiteral("Sea")}}));

    service_->StatusChanged();  // nothing changed since
    EXPECT_TRUE(recorder.TakeUpTo(ServiceConnection()).isEmpty());
}

TEST_F(BusServiceTest, WallpaperChangedComesForEachMonitorWhoseWallpaperChanged) {
    SignalRecorder recorder(Client(), QLatin1String(kBusPath));
    remote_.status.monitors[1].picture = QStringLiteral("/pictures/c.webp");
    // The wallpaper file for a monitor comes from the Remote's wallpaperFiles and is the signal's
    // third argument.
    remote_.wallpaperFiles[QStringLiteral("HDMI-1")] = QStringLiteral("/data/wallpaper-HDMI-1.bmp");
    service_->StatusChanged();
    QStringList wallpapers;
    QStringList properties;
    for (const QDBusMessage& signal : recorder.TakeUpTo(ServiceConnection())) {
        if (signal.member() == QLatin1String("WallpaperChanged")) {
            EXPECT_EQ(signal.interface(), QLatin1String(kBusInterface));
            QStringList arguments;
            for (const QVariant& argument : signal.arguments()) {
                arguments << argument.toString();
            }
            wallpapers << arguments.join(u' ');
        } else {
            properties << qdbus_cast<QVariantMap>(signal.arguments().at(1)).keys();
        }
    }
    EXPECT_EQ(wallpapers,
              QStringList{QStringLiteral("HDMI-1 /pictures/c.webp /data/wallpaper-HDMI-1.bmp")});
    // The top-level picture is unchanged here, so Monitors is the only changed property.
    EXPECT_EQ(properties, QStringList{QStringLiteral("Monitors")});

    // Every monitor at once (Next with no monitor): one signal each, in the monitors' order.
    remote_.status.picture = QStringLiteral("/pictures/d.jpg");
    // DP-1 has no entry in wallpaperFiles, so only the name and picture arguments are compared
    // below.
    for (MonitorShowing& monitor : remote_.status.monitors) {
        monitor.picture = remote_.status.picture;
    }
    service_->StatusChanged();
    wallpapers.clear();
    for (const QDBusMessage& signal : recorder.TakeUpTo(ServiceConnection())) {
        if (signal.member() == QLatin1String("WallpaperChanged")) {
            wallpapers << signal.arguments().at(0).toString() + u' ' +
                              signal.arguments().at(1).toString();
        }
    }
    EXPECT_EQ(wallpapers, (QStringList{QStringLiteral("DP-1 /pictures/d.jpg"),
                                       QStringLiteral("HDMI-1 /pictures/d.jpg")}));
}

TEST_F(BusServiceTest, ASecondCopyCannotTakeTheNameAndSaysWhy) {
    FakeRemote other;
    // The rival needs a connection of its own, because the fixture's service connection already
    // owns the name.
    const QDBusConnection second =
        QDBusConnection::connectToBus(bus_->address(), QStringLiteral("vorkel-second-copy"));
    {
        BusService rival(other, second);
        const IoResult started = rival.Start();
        EXPECT_FALSE(started);
        EXPECT_TRUE(started.error.contains(QStringLiteral("Another copy of Vorkel")))
            << started.error.toStdString();
        EXPECT_TRUE(started.error.contains(QLatin1String(kBusService)));
    }
    // The first copy keeps the name and still answers; nothing reaches the rival's Remote.
    EXPECT_EQ(CallVorkel(QStringLiteral("Pause")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(remote_.calls, QStringList{QStringLiteral("Pause()")});
    EXPECT_TRUE(other.calls.isEmpty());
    QDBusConnection::disconnectFromBus(QStringLiteral("vorkel-second-copy"));
}

TEST_F(BusServiceTest, AHundredNextCallsInARowReachTheRemoteInOrder) {
    const QDBusConnection client = Client();
    const QStringList names = {QString(), QStringLiteral("DP-1"), QStringLiteral("HDMI-1")};
    // All hundred calls are queued before any is awaited, so the service gets them back to back.
    // The names cycle through none, DP-1 and HDMI-1 by i % 3, and the Remote must record them in
    // sending order.
    const int failures = OffTheMainThread([&] {
        QList<QDBusPendingCall> pending;
        for (int i = 0; i < 100; ++i) {
            QDBusMessage message = QDBusMessage::createMethodCall(
                QLatin1String(kBusService), QLatin1String(kBusPath), QLatin1String(kBusInterface),
                QStringLiteral("Next"));
            message << names[i % 3];
            pending << client.asyncCall(message, 10000);
        }
        int failed = 0;
        for (QDBusPendingCall& call : pending) {
            call.waitForFinished();
            failed += call.isError() ? 1 : 0;
        }
        return failed;
    });
    EXPECT_EQ(failures, 0);
    QStringList expected;
    for (int i = 0; i < 100; ++i) {
        expected << QStringLiteral("Next(%1)").arg(names[i % 3]);
    }
    EXPECT_EQ(remote_.calls, expected);
}

TEST_F(BusServiceTest, ACallThatComesWhileTheRemoteIsBusyWaitsItsTurn) {
    std::atomic<bool> secondSent{false};
    QStringList seenWhileBusy;
    // The hook runs inside the Remote's handling of Next(DP-1) and turns the event loop, as a long
    // composition would, until the worker has sent everything or 10 s pass. The calls seen at that
    // point must hold only Next(DP-1), so the second Next, though it had arrived, waited for the
    // first to return.
    remote_.whileCalled = [&](const QString& call) {
        if (call != QLatin1String("Next(DP-1)")) {
            return;
        }
        // The running copy composing with its event loop running, until the next call is in.
        const QDeadlineTimer deadline(10000);
        while (!secondSent && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
        seenWhileBusy = remote_.calls;
    };
    const QDBusConnection client = Client();
    const int failures = OffTheMainThread([&] {
        QList<QDBusPendingCall> pending;
        for (const char* monitor : {"DP-1", "HDMI-1"}) {
            QDBusMessage next = QDBusMessage::createMethodCall(
                QLatin1String(kBusService), QLatin1String(kBusPath), QLatin1String(kBusInterface),
                QStringLiteral("Next"));
            next << QString::fromLatin1(monitor);
            pending << client.asyncCall(next, 10000);
        }
        // Answered while the first Next is with the Remote: the second has arrived by then.
        QDBusMessage read = QDBusMessage::createMethodCall(
            QLatin1String(kBusService), QLatin1String(kBusPath),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
        read << QLatin1String(kBusInterface);
        // The blocking GetAll is answered during the first Next's handling. One connection's
        // messages arrive in order, so the second Next has reached the service by the time this
        // reply returns.
        int failed =
            client.call(read, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage ? 0 : 1;
        // The flag is set only after the read, and the empty queued call wakes processEvents,
        // which would otherwise wait up to 100 ms for another event.
        secondSent = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        for (QDBusPendingCall& call : pending) {
            call.waitForFinished();
            failed += call.isError() ? 1 : 0;
        }
        return failed;
    });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(seenWhileBusy, QStringList{QStringLiteral("Next(DP-1)")});
    EXPECT_EQ(remote_.calls,
              (QStringList{QStringLiteral("Next(DP-1)"), QStringLiteral("Next(HDMI-1)")}));
}

// Needs a second user: the test runs as root and calls as "nobody".
TEST(BusServiceAccess, ACallerOfAnotherUserIsRefused) {
    const QString setpriv = desktop::testing::FindTool(QStringLiteral("setpriv"));
    const QString dbusSend = desktop::testing::FindTool(QStringLiteral("dbus-send"));
    // Root is needed to switch user with setpriv, and dbus-send is the caller that runs as nobody.
    if (::geteuid() != 0 || setpriv.isEmpty() || dbusSend.isEmpty()) {
        GTEST_SKIP() << "needs root, setpriv and dbus-send to call as another user";
    }
    desktop::testing::PrivateBus bus;
    QString why;
    // everyUser lets a process of another user connect to the private bus, so the refusal has to
    // come from the service itself.
    ASSERT_TRUE(bus.start(&why, /*everyUser=*/true)) << why.toStdString();
    FakeRemote remote;
    remote.status.category = QStringLiteral("Alps");
    BusService service(remote, bus.connection());
    ASSERT_TRUE(service.Start());
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("a.jpg"));
    ASSERT_TRUE(QFile(picture).open(QIODevice::WriteOnly));
    const QList<QStringList> calls = {
        {QStringLiteral("org.vorkel.Vorkel1.Pause")},
        {QStringLiteral("org.vorkel.Vorkel1.SetPicture"), QStringLiteral("string:") + picture},
        {QStringLiteral("org.freedesktop.DBus.Properties.GetAll"),
         QStringLiteral("string:org.vorkel.Vorkel1")},
    };
    for (const QStringList& call : calls) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        // setpriv drops to nobody and nogroup with no supplementary groups, then runs dbus-send
        // with the call's method and arguments appended.
        process.start(
            setpriv,
            QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                        QStringLiteral("--clear-groups"), dbusSend,
                        QStringLiteral("--bus=") + bus.address(), QStringLiteral("--print-reply"),
                        QStringLiteral("--dest=org.vorkel.Vorkel"),
                        QStringLiteral("/org/vorkel/Vorkel")} +
                call);
        ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
        // The event loop turns while the process lives so the service on this thread can answer.
        // It is entered only if the process has not already ended, since no later finished signal
        // would then quit it.
        if (process.state() != QProcess::NotRunning) {
            loop.exec();
        }
        const QString output = QString::fromUtf8(process.readAll());
        EXPECT_TRUE(output.contains(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied")))
            << call.join(u' ').toStdString() << ": " << output.toStdString();
        // The output must not contain the category Alps, so no property value comes back with the
        // refusal.
        EXPECT_FALSE(output.contains(QStringLiteral("Alps")));
    }
    EXPECT_TRUE(remote.calls.isEmpty()) << remote.calls.join(u' ').toStdString();
}

}  // namespace
}  // namespace vorkel::control::testing
