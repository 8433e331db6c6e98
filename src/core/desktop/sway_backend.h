#pragma once

#include <QString>

#include "core/desktop/wallpaper_result.h"

namespace vorkel::desktop {

// True when sway takes `path` as one literal file name. sway joins swaymsg's arguments into one
// command line, splits commands at ';' and ',', undoes quotes and escapes, and expands the file
// name like a shell word (variables, command substitution). So only letters, digits, single
// spaces and "/._-+@=:%" are let through.
bool IsSwaySafePath(const QString& path);

// `path` as one word of a sway command: in double quotes, with '\' and '"' escaped by a backslash.
// swaymsg joins its arguments into one command that sway splits again at blanks, and sway's
// background command takes the first word naming a mode ("fill", "fit"...) for the mode: only a
// quoted path reaches it whole.
QString SwayQuoted(const QString& path);

// sway: "swaymsg output OUTPUT bg PATH stretch" with PATH quoted (OUTPUT "*": every output). sway
// forgets it at log-out (AppliedNotPersistent). Output names other than "*" may hold only letters,
// digits, '-' and '_'.
WallpaperResult SetSwayWallpaper(const QString& path, const QString& output = QStringLiteral("*"));

}  // namespace vorkel::desktop
