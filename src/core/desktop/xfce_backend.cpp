#include "core/desktop/xfce_backend.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QRegularExpression>

#include "core/desktop/dbus_call.h"

namespace vorkel::desktop {

namespace {

const QString kChannel = QStringLiteral("xfce4-desktop");
constexpr int kImageStyleStretched = 3;  // xfdesktop: 0 none, 1 centred, 2 tiled, 3 stretched

QDBusMessage XfconfCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.xfce.Xfconf"),
                                          QStringLiteral("/org/xfce/Xfconf"),
                                          QStringLiteral("org.xfce.Xfconf"), method);
}

// The property names below /backdrop; an unknown channel has none.
QString ReadBackdropNames(const QDBusConnection& bus, QStringList* names) {
    QDBusMessage call = XfconfCall(QStringLiteral("GetAllProperties"));
    call << kChannel << QStringLiteral("/backdrop");
    QDBusMessage reply;
    const QString error = CallError(bus, call, &reply);
    if (!error.isEmpty()) {
        return reply.errorName() == QStringLiteral("org.xfce.Xfconf.Error.ChannelNotFound") ||
                       reply.errorName() == QStringLiteral("org.xfce.Xfconf.Error.PropertyNotFound")
                   ? QString()
                   : error;
    }
    if (!reply.arguments().isEmpty()) {
        *names = qdbus_cast<QVariantMap>(reply.arguments().constFirst()).keys();
    }
    return {};
}

QString SetProperty(const QDBusConnection& bus, const QString& property, const QVariant& value) {
    QDBusMessage call = XfconfCall(QStringLiteral("SetProperty"));
    call << kChannel << property << QVariant::fromValue(QDBusVariant(value));
    return CallError(bus, call);
}

}  // namespace

WallpaperResult SetXfceWallpaper(const QDBusConnection& bus, const QString& path,
                                 const QStringList& monitorNames) {
    QStringList names;
    if (const QString error = ReadBackdropNames(bus, &names); !error.isEmpty()) {
        return WallpaperResult::Failed(error);
    }
    static const QRegularExpression lastImage(
        QStringLiteral("^(/backdrop/screen0/monitor[^/]+/workspace[0-9]+)/last-image$"));
    QStringList prefixes;
    for (const QString& name : names) {
        if (const auto match = lastImage.match(name); match.hasMatch()) {
            prefixes << match.captured(1);
        }
    }
    if (prefixes.isEmpty()) {
        for (const QString& monitor : monitorNames) {
            if (!monitor.isEmpty() && !monitor.contains(QLatin1Char('/'))) {
                prefixes << QStringLiteral("/backdrop/screen0/monitor") + monitor +
                                QStringLiteral("/workspace0");
            }
        }
    }
    if (prefixes.isEmpty()) {
        prefixes << QStringLiteral("/backdrop/screen0/monitor0/workspace0");
    }
    prefixes.sort();
    for (const QString& prefix : prefixes) {
        QString error = SetProperty(bus, prefix + QStringLiteral("/image-style"),
                                    QVariant(kImageStyleStretched));
        if (error.isEmpty()) {
            error = SetProperty(bus, prefix + QStringLiteral("/last-image"), QVariant(path));
        }
        if (!error.isEmpty()) {
            return WallpaperResult::Failed(error);
        }
    }
    return WallpaperResult::Applied();
}

}  // namespace vorkel::desktop
