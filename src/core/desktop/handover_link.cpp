#include "core/desktop/handover_link.h"

#include <unistd.h>

#include <cerrno>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorkel::desktop {

namespace {

const QString kPrefix = QStringLiteral(".Vorkel-shown-");
const QString kSuffix = QStringLiteral(".bmp");

}  // namespace

HandoverLink::HandoverLink(const QString& wallpaperPath)
    : wallpaperPath_(wallpaperPath), path_(wallpaperPath) {
    const QDir folder = QFileInfo(wallpaperPath).absoluteDir();
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QByteArray target = QFile::encodeName(wallpaperPath);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder.filePath(kPrefix + stamp + QLatin1Char('-') +
                                                  QString::number(attempt) + kSuffix);
        if (::link(target.constData(), QFile::encodeName(candidate).constData()) == 0) {
            path_ = candidate;
            return;
        }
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
    const QStringList links = folder.entryList({kPrefix + QLatin1Char('*') + kSuffix},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : links) {
        if (name != shown.fileName() && IsHandoverName(name)) {
            QFile::remove(folder.filePath(name));
        }
    }
}

bool HandoverLink::IsHandoverName(const QString& fileName) {
    return fileName.startsWith(kPrefix) && fileName.endsWith(kSuffix);
}

}  // namespace vorkel::desktop
