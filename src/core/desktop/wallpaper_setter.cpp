/*
 * Works out which desktop this session runs and gets a Vorkel.bmp file shown on it.
 * DesktopTarget::Current gathers the desktop kind, the session bus, the X display and Qt's screen
 * names. SetDesktopWallpaper writes the file and passes it to ShowWallpaperFile, which sends it to
 * the one backend matching target.kind. RestoreWallpaperAtStartup shows the existing file again
 * only where the desktop does not keep it.
 */
#include "core/desktop/wallpaper_setter.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>

#include "core/compose/wallpaper_bitmap.h"
#include "core/desktop/backend_abilities.h"
#include "core/desktop/data_folder.h"
#include "core/desktop/gsettings_backend.h"
#include "core/desktop/handover_link.h"
#include "core/desktop/kde_backend.h"
#include "core/desktop/pcmanfm_backend.h"
#include "core/desktop/sway_backend.h"
#include "core/desktop/x11_root_backend.h"
#include "core/desktop/xfce_backend.h"

namespace vorkel::desktop {

namespace {

// For desktops that ignore being told the path they already show.
template <typename SetFn>
WallpaperResult ShowUnderNewName(const QString& path, SetFn set) {
    // The desktop is given link.path() rather than `path`. The link is accepted only when the
    // desktop applied it.
    HandoverLink link(path);
    WallpaperResult result = set(link.path());
    if (result.applied()) {
        link.accept();
    }
    return result;
}

}  // namespace

DesktopTarget DesktopTarget::Current() {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    DesktopTarget target;
    target.bus = QDBusConnection::sessionBus();
    // An empty value is kept as it is; SetX11RootWallpaper then connects to the default display.
    target.x11Display = env.value(QStringLiteral("DISPLAY"));
    QSet<QString> owned;
    // The session bus's service names are fetched only when the session variables did not settle
    // the desktop and the bus is connected. Otherwise DetectDesktop gets an empty set.
    if (!DesktopFromSessionVariables(env) && target.bus.isConnected()) {
        const QStringList names = target.bus.interface()->registeredServiceNames().value();
        owned = QSet<QString>(names.cbegin(), names.cend());
    }
    target.kind = DetectDesktop(env, owned);
    // Without a QGuiApplication, QGuiApplication::screens is not called and monitorNames stays
    // empty.
    if (qGuiApp) {
        const auto screens = QGuiApplication::screens();
        for (const QScreen* screen : screens) {
            target.monitorNames << screen->name();
        }
    }
    return target;
}

QString WallpaperFilePath(const QString& dataFolder) {
    // QDir::filePath puts exactly one separator between folder and name, whether or not
    // `dataFolder` ends in '/'.
    return QDir(dataFolder).filePath(QStringLiteral("Vorkel.bmp"));
}

WallpaperResult SetDesktopWallpaper(const imaging::Bitmap32& bitmap, const QString& dataFolder,
                                    const DesktopTarget& target) {
    if (const IoResult made = CreateDataFolder(dataFolder); !made) {
        return WallpaperResult::Failed(made.error);
    }
    const QString path = WallpaperFilePath(dataFolder);
    if (const IoResult written = compose::WriteWallpaperBitmap(bitmap, path); !written) {
        return WallpaperResult::Failed(written.error);
    }
    // Only plain X11 uses the pixels, so only there is the bitmap converted to a QImage.
    return ShowWallpaperFile(path, target,
                             target.kind == DesktopKind::X11 ? bitmap.toImage() : QImage());
}

WallpaperResult ShowWallpaperFile(const QString& path, const DesktopTarget& target,
                                  const QImage& pixels) {
    switch (target.kind) {
        case DesktopKind::Gnome:
        case DesktopKind::Cinnamon:
        case DesktopKind::Mate:
            return SetGSettingsWallpaper(target.kind, path);
        case DesktopKind::Kde:
            // Plasma, XFCE and the pcmanfm desktops get the file under a fresh link name, so that
            // handing over an unchanged path still takes effect.
            return ShowUnderNewName(
                path, [&](const QString& p) { return SetPlasmaWallpaper(target.bus, p); });
        case DesktopKind::Xfce:
            return ShowUnderNewName(path, [&](const QString& p) {
                return SetXfceWallpaper(target.bus, p, target.monitorNames);
            });
        case DesktopKind::Lxqt:
        case DesktopKind::Lxde:
            return ShowUnderNewName(path, [&](const QString& p) {
                return SetPcmanfmWallpaper(target.kind == DesktopKind::Lxqt, p);
            });
        case DesktopKind::Sway:
            // Sway gets the real path with no new name.
            return SetSwayWallpaper(path);  // swaybg reads the file anew each time
        case DesktopKind::X11: {
            // When the caller gave no pixels (as RestoreWallpaperAtStartup does), the file is
            // decoded from disk. An unreadable file returns Failed.
            const QImage image = pixels.isNull() ? QImage(path) : pixels;
            if (image.isNull()) {
                return WallpaperResult::Failed(QStringLiteral("Cannot read %1").arg(path));
            }
            return SetX11RootWallpaper(target.x11Display, image);
        }
        // Unknown breaks out to the Unsupported result below, as does any kind this switch does
        // not list.
        case DesktopKind::Unknown:
            break;
    }
    return WallpaperResult::Unsupported(
        QStringLiteral("No known way to set the wallpaper on this desktop"));
}

bool DesktopForgetsWallpaper(DesktopKind kind) {
    return AbilitiesOf(kind).forgetsAtLogOut;
}

WallpaperResult RestoreWallpaperAtStartup(const QString& dataFolder, const DesktopTarget& target) {
    const QString path = WallpaperFilePath(dataFolder);
    // PcmanfmQtLostWallpaper is consulted only on LXQt, because `&&` short-circuits for every
    // other kind.
    const bool lost =
        DesktopForgetsWallpaper(target.kind) ||
        (target.kind == DesktopKind::Lxqt &&
         PcmanfmQtLostWallpaper(
             QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), dataFolder));
    // Nothing to redo either way: the desktop kept the wallpaper, or there is no file to show.
    // Both count as Applied.
    if (!lost || !QFileInfo(path).isFile()) {
        return WallpaperResult::Applied();
    }
    return ShowWallpaperFile(path, target);
}

}  // namespace vorkel::desktop
