/*
 * Sets XFCE desktop backdrops through Xfconf over D-Bus. The current /backdrop property names are
 * read to find every monitor/workspace prefix that has a last-image. A prefix-to-file map is then
 * built, one file for all backdrops or one per monitor. WriteBackdrops sets image-style and
 * last-image for each entry in turn.
 */
#include "core/desktop/xfce_backend.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMap>
#include <QRegularExpression>

#include "core/desktop/dbus_call.h"

namespace vorkel::desktop {

namespace {

const QString kChannel = QStringLiteral("xfce4-desktop");
constexpr int kImageStyleStretched = 3;  // xfdesktop: 0 none, 1 centred, 2 tiled, 3 stretched

// Builds a call to Xfconf's own service, object and interface. The caller appends the arguments.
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
        // A missing channel or property means no backdrop exists yet. That is reported as no error
        // with `names` left empty, so the callers fall back to creating prefixes.
        return reply.errorName() == QStringLiteral("org.xfce.Xfconf.Error.ChannelNotFound") ||
                       reply.errorName() == QStringLiteral("org.xfce.Xfconf.Error.PropertyNotFound")
                   ? QString()
                   : error;
    }
    // `names` is left untouched when the reply has no arguments.
    if (!reply.arguments().isEmpty()) {
        *names = qdbus_cast<QVariantMap>(reply.arguments().constFirst()).keys();
    }
    return {};
}

QString SetProperty(const QDBusConnection& bus, const QString& property, const QVariant& value) {
    QDBusMessage call = XfconfCall(QStringLiteral("SetProperty"));
    // The value is wrapped in QDBusVariant so that it travels as a D-Bus variant argument.
    call << kChannel << property << QVariant::fromValue(QDBusVariant(value));
    return CallError(bus, call);
}

// The prefixes /backdrop/screen0/monitor<name>/workspace<n> that have a last-image.
QString ReadBackdropPrefixes(const QDBusConnection& bus, QStringList* prefixes) {
    QStringList names;
    if (QString error = ReadBackdropNames(bus, &names); !error.isEmpty()) {
        return error;
    }
    static const QRegularExpression lastImage(
        QStringLiteral("^(/backdrop/screen0/monitor[^/]+/workspace[0-9]+)/last-image$"));
    for (const QString& name : names) {
        if (const auto match = lastImage.match(name); match.hasMatch()) {
            // Prefixes are appended, so anything already in `prefixes` is kept.
            prefixes->append(match.captured(1));
        }
    }
    return {};
}

QString MonitorPrefix(const QString& monitor) {
    // There is no separator between "monitor" and the name: "DP-1" gives ".../monitorDP-1".
    return QStringLiteral("/backdrop/screen0/monitor") + monitor;
}

bool IsPlainMonitorName(const QString& monitor) {
    // An empty name or one containing '/' would not form a single path segment, so it is rejected.
    return !monitor.isEmpty() && !monitor.contains(QLatin1Char('/'));
}

// Sets each backdrop (prefix -> picture file), in the order of the prefixes.
WallpaperResult WriteBackdrops(const QDBusConnection& bus,
                               const QMap<QString, QString>& backdrops) {
    // A QMap iterates in sorted key order. An error stops the loop, and the backdrops written
    // before it stay set.
    for (auto it = backdrops.cbegin(); it != backdrops.cend(); ++it) {
        // The style is set before the image. If the style fails, that backdrop's image is not
        // changed.
        QString error = SetProperty(bus, it.key() + QStringLiteral("/image-style"),
                                    QVariant(kImageStyleStretched));
        if (error.isEmpty()) {
            error =
                SetProperty(bus, it.key() + QStringLiteral("/last-image"), QVariant(it.value()));
        }
        if (!error.isEmpty()) {
            return WallpaperResult::Failed(error);
        }
    }
    return WallpaperResult::Applied();
}

}  // namespace

WallpaperResult SetXfceWallpaper(const QDBusConnection& bus, const QString& path,
                                 const QStringList& monitorNames) {
    QStringList prefixes;
    if (const QString error = ReadBackdropPrefixes(bus, &prefixes); !error.isEmpty()) {
        return WallpaperResult::Failed(error);
    }
    // With no existing backdrop, workspace0 of each plain monitor name from DesktopTarget is
    // created.
    if (prefixes.isEmpty()) {
        for (const QString& monitor : monitorNames) {
            if (IsPlainMonitorName(monitor)) {
                prefixes << MonitorPrefix(monitor) + QStringLiteral("/workspace0");
            }
        }
    }
    // The last fallback when no monitor name was usable either.
    if (prefixes.isEmpty()) {
        prefixes << QStringLiteral("/backdrop/screen0/monitor0/workspace0");
    }
    QMap<QString, QString> backdrops;
    for (const QString& prefix : prefixes) {
        // The map merges duplicate prefixes, so each backdrop is written once.
        backdrops.insert(prefix, path);
    }
    return WriteBackdrops(bus, backdrops);
}

WallpaperResult SetXfceMonitorWallpapers(const QDBusConnection& bus,
                                         const QList<MonitorFile>& files) {
    // An empty list fails, because the code below takes the first entry as the default file.
    if (files.isEmpty()) {
        return WallpaperResult::Failed(QStringLiteral("No monitor to set the wallpaper of"));
    }
    QStringList prefixes;
    if (const QString error = ReadBackdropPrefixes(bus, &prefixes); !error.isEmpty()) {
        return WallpaperResult::Failed(error);
    }
    QMap<QString, QString> backdrops;
    // Every existing backdrop, including those of monitors not listed, first gets the first file,
    // which SetDesktopWallpaperSet makes the primary monitor's.
    for (const QString& prefix : prefixes) {
        backdrops.insert(prefix, files.constFirst().path);
    }
    for (const MonitorFile& file : files) {
        if (!IsPlainMonitorName(file.monitor)) {
            continue;
        }
        // The trailing "/workspace" keeps "DP-1" from matching the backdrops of "DP-10".
        const QString own = MonitorPrefix(file.monitor) + QStringLiteral("/workspace");
        bool found = false;
        for (auto it = backdrops.begin(); it != backdrops.end(); ++it) {
            if (it.key().startsWith(own)) {
                // All workspaces of this monitor get its file. A later entry with the same monitor
                // name overrides an earlier one.
                it.value() = file.path;
                found = true;
            }
        }
        if (!found) {
            // A monitor without a backdrop gets one at workspace0.
            backdrops.insert(own + QLatin1Char('0'), file.path);
        }
    }
    return WriteBackdrops(bus, backdrops);
}

}  // namespace vorkel::desktop
