// The session's side of the desktop: the screens and monitors it composes for, the autostart
// entry, the wallpaper put back at start-up and the notification of a failed change.
#include <QCoreApplication>
#include <QFileInfo>

#include "core/app/session.h"
#include "core/desktop/autostart_entry.h"
#include "core/desktop/wallpaper_set.h"
#include "core/desktop/wallpaper_setter.h"

namespace vorkel::app {

SessionOptions SessionOptions::OfThisDesktop() {
    SessionOptions options;
    options.screenSize = desktop::PrimaryScreenSize;
    options.monitors = [] { return desktop::CurrentMonitors(desktop::DesktopTarget::Current()); };
    return options;
}

QString ChangeFailureSentence(const QString& reason) {
    return QStringLiteral("The last wallpaper change failed: ") + reason;
}

QString NothingToSwitchToSentence() {
    return QStringLiteral(
        "There is no picture to switch to: the catalogue has no pictures yet, and no watched "
        "folder holds one.");
}

QString AllExcludedSentence() {
    return QStringLiteral(
        "There is no picture to switch to: every picture is one never to show (\"Show it "
        "again\" in the picture list brings one back).");
}

QString PictureGoneSentence(const QString& path) {
    return QStringLiteral("The picture chosen is no longer there: ") + path;
}

void Session::WatchChangesForTheDesktop() {
    changeNotice_ = new desktop::DesktopNotice(
        sessionOptions_.notificationBus.value_or(QDBusConnection::sessionBus()), this);
    changeNotice_->setObjectName(QStringLiteral("changeNotice"));
    connect(this, &Session::changeFailed, changeNotice_, [this](const QString& reason) {
        (void)changeNotice_->Show(QStringLiteral("Vorkel"), ChangeFailureSentence(reason));
    });
    connect(this, &Session::wallpaperChanged, changeNotice_, [this] { changeNotice_->Clear(); });
}

void Session::RestoreWallpaper() {
    (void)desktop::RestoreWallpaperAtStartup(dataFolderPath_);
}

QString ProgramToStart() {
    // The launcher that started this window program, where one did: the program users know.
    const QString launcher = qEnvironmentVariable("VORKEL_LAUNCHER");
    const QFileInfo info(launcher);
    if (info.isAbsolute() && info.isFile() && info.isExecutable()) {
        return launcher;
    }
    return QCoreApplication::applicationFilePath();
}

bool Session::RunsAtLogOn() const {
    return desktop::CheckAutoRun(ProgramToStart());
}

IoResult Session::SetRunAtLogOn(bool on) {
    return on ? desktop::WriteAutoRun(ProgramToStart()) : desktop::DeleteAutoRun();
}

}  // namespace vorkel::app
