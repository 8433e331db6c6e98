/*
 * Sets the desktop wallpaper through the command line of pcmanfm or pcmanfm-qt in stretch mode,
 * and reads pcmanfm-qt's saved profiles to see whether a Vorkel wallpaper is stored there with
 * another mode. The setter runs the tool through RunToolError; the check only reads settings files
 * and changes nothing.
 */
#include "core/desktop/pcmanfm_backend.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "core/desktop/handover_link.h"
#include "core/desktop/run_tool.h"

namespace vorkel::desktop {

WallpaperResult SetPcmanfmWallpaper(bool qtVariant, const QString& path) {
    // Checked first so a missing file gives a clear message instead of whatever the tool writes.
    if (!QFileInfo(path).isFile()) {
        return WallpaperResult::Failed(QStringLiteral("%1 does not exist").arg(path));
    }
    const QString program = qtVariant ? QStringLiteral("pcmanfm-qt") : QStringLiteral("pcmanfm");
    // The path is part of a single argument and no shell is involved, so a path with spaces stays
    // one argument.
    const QString error = RunToolError(program, {QStringLiteral("--set-wallpaper=") + path,
                                                 QStringLiteral("--wallpaper-mode=stretch")});
    return error.isEmpty() ? WallpaperResult::Applied() : WallpaperResult::Failed(error);
}

bool PcmanfmQtLostWallpaper(const QString& configHome, const QString& dataFolder) {
    const QDir profiles(QDir(configHome).filePath(QStringLiteral("pcmanfm-qt")));
    const QString ours = QDir(dataFolder).absolutePath();
    // Each subfolder is one profile; a profile without settings.conf is skipped.
    const QStringList names = profiles.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& profile : names) {
        const QString file = profiles.filePath(profile + QStringLiteral("/settings.conf"));
        if (!QFileInfo(file).isFile()) {
            continue;
        }
        // pcmanfm-qt writes this file with QSettings itself.
        const QSettings settings(file, QSettings::IniFormat);
        const QString shown = settings.value(QStringLiteral("Desktop/Wallpaper")).toString();
        const QFileInfo wallpaper(shown);
        // A wallpaper counts as Vorkel's when its folder equals dataFolder's absolute path and its
        // name is Vorkel.bmp or a handover name; an empty value never counts.
        const bool isOurs = !shown.isEmpty() && wallpaper.absolutePath() == ours &&
                            (wallpaper.fileName() == QStringLiteral("Vorkel.bmp") ||
                             HandoverLink::IsHandoverName(wallpaper.fileName()));
        // Returns on the first such profile without looking at the rest.
        if (isOurs && settings.value(QStringLiteral("Desktop/WallpaperMode")).toString() !=
                          QStringLiteral("stretch")) {
            return true;
        }
    }
    return false;
}

}  // namespace vorkel::desktop
