// What each monitor shows, a picture made the wallpaper by its path, and what follows a change:
// the history's record, the listeners, the command after a change.
#include <algorithm>

#include "core/app/session.h"
#include "core/catalogue/candidates.h"
#include "core/desktop/wallpaper_set.h"
#include "core/desktop/wallpaper_setter.h"
#include "core/settings/settings_table.h"

namespace vorkel::app {

IoResult Session::RefusedWhileChanging() {
    return IoResult::Failure(
        QStringLiteral("Vorkel is changing the wallpaper just now; try again in a moment."));
}

desktop::MonitorList Session::AllMonitors() const {
    desktop::MonitorList monitors =
        sessionOptions_.monitors ? sessionOptions_.monitors() : desktop::MonitorList();
    if (monitors.isEmpty()) {
        monitors.append({QStringLiteral("screen"), QRect(QPoint(0, 0), ScreenSize()), 1.0, true});
    }
    return monitors;
}

QStringList Session::PicturesPerMonitor(qsizetype count) const {
    QStringList shown = wallpaperPictures_;
    if (shown.isEmpty()) {
        if (const auto last = settings::ReadLastPicture(*settingsStore_)) {
            shown.append(last->path);
        }
    }
    QStringList pictures;
    for (qsizetype i = 0; i < count && !shown.isEmpty(); ++i) {
        pictures.append(shown[std::min(i, shown.size() - 1)]);
    }
    return pictures;
}

QList<Showing> Session::ShownNow() const {
    const desktop::MonitorList monitors = AllMonitors();
    const QStringList pictures = PicturesPerMonitor(monitors.size());
    QList<Showing> shown;
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        const QString& name = monitors[i].name;
        shown.append({name, pictures.value(i),
                      i > 0 && perMonitorFiles_
                          ? desktop::MonitorWallpaperFilePath(dataFolderPath_, name)
                          : desktop::WallpaperFilePath(dataFolderPath_)});
    }
    return shown;
}

QString Session::CategoryOf(const QString& picturePath) const {
    return catalogue::CategoryOfPicture(*catalogue_, picturePath);
}

std::optional<QDateTime> Session::NextChange() const {
    if (scheduler_ == nullptr || Paused()) {
        return std::nullopt;
    }
    const schedule::Clock& clock = *sessionOptions_.clock;
    return schedule::NextChangeTime(ItemOf(Period()), scheduler_->LastChangeTime(), clock.Now(),
                                    clock.SinceBoot());
}

IoResult Session::ShowPictures(const QStringList& paths) {
    const desktop::MonitorList monitors = SeveralMonitors();
    QString failure;
    const imaging::Bitmap32 wallpaper = ComposeFor(monitors, paths, &failure);
    if (!failure.isEmpty()) {
        return IoResult::Failure(QStringLiteral("The wallpaper was not changed: ") + failure);
    }
    return HandOver(monitors, wallpaper, paths);
}

IoResult Session::ApplyPicture(const QString& picturePath) {
    if (changing_) {
        return RefusedWhileChanging();
    }
    const QList<Showing> before = ShownNow();
    IoResult set = IoResult::Success();
    {
        const ChangeGuard guard(changing_);
        set = ShowPictures({picturePath});
    }
    if (set) {
        TellShown(before);
    }
    return set;
}

void Session::TellShown(const QList<Showing>& before, bool record) {
    QList<Showing> changed;
    for (const Showing& now : ShownNow()) {
        const auto was = std::find_if(before.begin(), before.end(), [&now](const Showing& s) {
            return s.monitor == now.monitor;
        });
        if (!now.picture.isEmpty() && (was == before.end() || was->picture != now.picture)) {
            changed.append(now);
        }
    }
    if (record) {
        RecordInHistory(changed, static_cast<int>(before.size()));
    }
    Q_EMIT shownChanged();
    const QString command = ChangeCommand();  // a blank one runs nothing
    for (const Showing& now : std::as_const(changed)) {
        changeCommand_->Run(command, {now.picture, now.wallpaperFile, now.monitor});
    }
}

IoResult Session::SetChangeCommand(const QString& command) {
    if (IoResult written = settings_->SetChangeCommand(command); !written) {
        return written;
    }
    return SaveSettings();
}

}  // namespace vorkel::app
