/*
 * Sets a stretched wallpaper on one sway output, or on all with "*", by running "swaymsg output
 * <name> bg <path> stretch". Both the path and the output name are checked against narrow
 * character sets before the call, and the path is then passed double-quoted with backslashes and
 * quotes escaped. Success is reported as AppliedNotPersistent.
 */
#include "core/desktop/sway_backend.h"

#include <algorithm>

#include <QFileInfo>

#include "core/desktop/run_tool.h"

namespace vorkel::desktop {

bool IsSwaySafePath(const QString& path) {
    // Relative paths, a trailing space and any double space are refused; e.g. /home/u/My Pic.bmp
    // passes, while /home/u/My  Pic.bmp and pic.bmp fail.
    if (!path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char(' ')) ||
        path.contains(QStringLiteral("  "))) {
        return false;
    }
    static const QString allowed = QStringLiteral(" /._-+@=:%");
    for (const QChar c : path) {
        // isLetterOrNumber accepts non-ASCII letters too, unlike the output-name check, which
        // allows ASCII only.
        if (!c.isLetterOrNumber() && !allowed.contains(c)) {
            return false;
        }
    }
    return true;
}

QString SwayQuoted(const QString& path) {
    QString quoted = path;
    // Backslashes are doubled before quotes are escaped; the other order would double the
    // backslash added for each quote, e.g. a"b must become "a\"b".
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

WallpaperResult SetSwayWallpaper(const QString& path, const QString& output) {
    if (!QFileInfo(path).isFile()) {
        return WallpaperResult::Failed(QStringLiteral("%1 does not exist").arg(path));
    }
    if (!IsSwaySafePath(path)) {
        return WallpaperResult::Failed(
            QStringLiteral("sway cannot be given the path %1 safely: it may hold only letters, "
                           "digits, single spaces and /._-+@=:%")
                .arg(path));
    }
    // An output name may hold only ASCII letters, digits, "-" and "_", e.g. HDMI-A-1; an empty
    // name fails.
    const bool plainName =
        !output.isEmpty() && std::all_of(output.cbegin(), output.cend(), [](QChar c) {
            return (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('-') ||
                   c == QLatin1Char('_');
        });
    // "*" is let through on its own so one call can set every output.
    if (output != QStringLiteral("*") && !plainName) {
        return WallpaperResult::Failed(
            QStringLiteral("sway cannot be given the output name %1 safely").arg(output));
    }
    const QString error = RunToolError(QStringLiteral("swaymsg"),
                                       {QStringLiteral("output"), output, QStringLiteral("bg"),
                                        SwayQuoted(path), QStringLiteral("stretch")});
    return error.isEmpty() ? WallpaperResult::AppliedNotPersistent()
                           : WallpaperResult::Failed(error);
}

}  // namespace vorkel::desktop
