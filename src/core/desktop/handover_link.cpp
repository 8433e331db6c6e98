/*
 * Gives each wallpaper change a name never used before by hard-linking the wallpaper file under a
 * hidden, time-stamped name in the same folder. The constructor picks the name and path() hands it
 * out. The destructor removes the link unless accept() was called. accept() instead removes the
 * links left by earlier changes of the same file. IsLinkOf and IsHandoverName recognise these
 * names by their "-shown-<digits>-<digits>.bmp" ending.
 */
#include "core/desktop/handover_link.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorkel::desktop {

namespace {

// ".<file's base name>-shown-<milliseconds>-<attempt>.bmp": ".Vorkel-shown-..." for Vorkel.bmp,
// ".Vorkel-HDMI-1-shown-..." for a monitor's Vorkel-HDMI-1.bmp.
const QString kShown = QStringLiteral("-shown-");
// Links always end in ".bmp", whatever the wallpaper file's own suffix.
const QString kSuffix = QStringLiteral(".bmp");

QString LinkPrefix(const QString& wallpaperPath) {
    // completeBaseName drops only the last suffix: "Vorkel-HDMI-1.bmp" gives
    // ".Vorkel-HDMI-1-shown-".
    return QLatin1Char('.') + QFileInfo(wallpaperPath).completeBaseName() + kShown;
}

// True when `fileName` is `prefix` followed by "<digits>-<digits>.bmp".
bool IsLinkOf(const QString& fileName, const QString& prefix) {
    if (!fileName.startsWith(prefix) || !fileName.endsWith(kSuffix)) {
        return false;
    }
    // The part between prefix and suffix, such as "1234-3" in ".Vorkel-shown-1234-3.bmp".
    const QStringView stamp =
        QStringView(fileName).mid(prefix.size(), fileName.size() - prefix.size() - kSuffix.size());
    const qsizetype dash = stamp.indexOf(QLatin1Char('-'));
    const auto digits = [](QStringView part) {
        return !part.isEmpty() &&
               std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
    };
    // dash > 0 rejects a stamp that starts with '-'; the split is at the first dash, so a second
    // dash leaves a non-digit on the right and fails.
    return dash > 0 && digits(stamp.left(dash)) && digits(stamp.mid(dash + 1));
}

}  // namespace

HandoverLink::HandoverLink(const QString& wallpaperPath)
    : wallpaperPath_(wallpaperPath), path_(wallpaperPath) {
    const QDir folder = QFileInfo(wallpaperPath).absoluteDir();
    // One stamp serves every attempt; the attempt number keeps candidates apart when a name from
    // the same millisecond exists.
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QByteArray target = QFile::encodeName(wallpaperPath);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate =
            folder.filePath(LinkPrefix(wallpaperPath) + stamp + QLatin1Char('-') +
                            QString::number(attempt) + kSuffix);
        // link() fails with EEXIST on a name already taken, so no existing file is overwritten.
        if (::link(target.constData(), QFile::encodeName(candidate).constData()) == 0) {
            path_ = candidate;
            return;
        }
        // Any other error, or 100 taken names, leaves path_ at the wallpaper path, which the
        // destructor never removes.
        if (errno != EEXIST) {
            return;  // no hard links here: hand over the file itself
        }
    }
}

HandoverLink::~HandoverLink() {
    if (!accepted_ && path_ != wallpaperPath_) {
        QFile::remove(path_);
    }
}

void HandoverLink::accept() {
    accepted_ = true;
    const QFileInfo shown(path_);
    const QDir folder = shown.absoluteDir();
    const QString prefix = LinkPrefix(wallpaperPath_);
    // Hidden is needed because the names begin with '.'; the wildcard can also match names with
    // other text after the prefix, which IsLinkOf then rejects.
    const QStringList links = folder.entryList({prefix + QLatin1Char('*') + kSuffix},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : links) {
        // The link just accepted is kept; when path_ is the wallpaper itself, its name lacks the
        // prefix and never matches.
        if (name != shown.fileName() && IsLinkOf(name, prefix)) {
            QFile::remove(folder.filePath(name));
        }
    }
}

bool HandoverLink::IsHandoverName(const QString& fileName) {
    // lastIndexOf splits at the last "-shown-", and the prefix is taken from the name itself, so
    // any base name starting with "Vorkel" is recognised.
    const qsizetype shown = fileName.lastIndexOf(kShown);
    return fileName.startsWith(QStringLiteral(".Vorkel")) && shown > 0 &&
           IsLinkOf(fileName, fileName.left(shown + kShown.size()));
}

}  // namespace vorkel::desktop
