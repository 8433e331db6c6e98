#include "core/app/remote_control.h"

#include <QDBusError>
#include <QDebug>
#include <QMetaObject>

#include "core/app/session.h"
#include "core/control/bus_service.h"
#include "core/control/global_shortcuts.h"

namespace vorkel::app {

RemoteControl::RemoteControl(Session& session, QDBusConnection bus, QObject* parent)
    : QObject(parent), session_(session), bus_(std::move(bus)) {}

RemoteControl::~RemoteControl() = default;

IoResult RemoteControl::Start() {
    if (service_ != nullptr) {
        return IoResult::Success();
    }
    if (!bus_.isConnected()) {
        return IoResult::Failure(QStringLiteral("There is no session bus: ") +
                                 bus_.lastError().message());
    }
    auto* service = new control::BusService(*this, bus_, this);
    if (IoResult started = service->Start(); !started) {
        delete service;
        return started;
    }
    service_ = service;
    const auto tell = [this] { service_->StatusChanged(); };
    connect(&session_, &Session::shownChanged, service_, tell);
    connect(&session_, &Session::pausedChanged, service_, tell);
    connect(&session_, &Session::catalogueChanged, service_, tell);

    shortcuts_ = new control::GlobalShortcuts(bus_, this);
    connect(shortcuts_, &control::GlobalShortcuts::activated, this,
            [this](control::GlobalShortcuts::Shortcut which) {
                ShortcutPressed(static_cast<int>(which));
            });
    connect(shortcuts_, &control::GlobalShortcuts::unavailable, this, [](const QString& reason) {
        qInfo().noquote() << "Vorkel: no global shortcuts:" << reason;
    });
    shortcuts_->Start();
    return IoResult::Success();
}

void RemoteControl::ShortcutPressed(int which) {
    using Shortcut = control::GlobalShortcuts::Shortcut;
    IoResult done = IoResult::Success();
    switch (static_cast<Shortcut>(which)) {
        case Shortcut::kNext:
            done = Next({});
            break;
        case Shortcut::kPrevious:
            done = Previous({});
            break;
        case Shortcut::kPause:
            done = session_.SetPaused(!session_.Paused());
            break;
    }
    if (!done) {
        Q_EMIT shortcutRefused(done.error);
    }
}

IoResult RemoteControl::Working(const std::function<IoResult()>& command) {
    Q_EMIT working(true);
    IoResult result = command();
    Q_EMIT working(false);
    return result;
}

IoResult RemoteControl::Next(const QString& monitor) {
    if (session_.Changing()) {
        return IoResult::Success();  // merged with the change being made
    }
    return Working([&] {
        // After steps back, forward again through the history before a new picture is drawn.
        if (const std::optional<IoResult> stepped = session_.StepForward(monitor)) {
            return *stepped;
        }
        const schedule::ChangeOutcome outcome = session_.ChangeWallpaper(monitor);
        if (outcome.changed) {
            return IoResult::Success();
        }
        if (!outcome.error.isEmpty()) {
            return IoResult::Failure(ChangeFailureSentence(outcome.error));
        }
        if (outcome.allExcluded) {
            return IoResult::Failure(AllExcludedSentence());
        }
        return IoResult::Failure(outcome.picture.isEmpty() ? NothingToSwitchToSentence()
                                                           : PictureGoneSentence(outcome.picture));
    });
}

IoResult RemoteControl::Previous(const QString& monitor) {
    return Working([&] { return session_.ShowPrevious(monitor); });
}

IoResult RemoteControl::Pause() {
    return session_.SetPaused(true);
}

IoResult RemoteControl::Resume() {
    return session_.SetPaused(false);
}

IoResult RemoteControl::SetPicture(const QString& path) {
    return Working([&] { return session_.ApplyPicture(path); });
}

IoResult RemoteControl::ExcludeCurrent() {
    if (IoResult excluded = session_.ExcludeShownPictures(); !excluded) {
        return excluded;
    }
    // The picture left out gives way to another at once, where there is one.
    (void)Next({});
    return IoResult::Success();
}

IoResult RemoteControl::Quit() {
    QMetaObject::invokeMethod(this, &RemoteControl::quitAsked, Qt::QueuedConnection);
    return IoResult::Success();
}

control::StatusReport RemoteControl::Status() const {
    control::StatusReport report;
    for (const Showing& shown : session_.ShownNow()) {
        report.monitors.append({shown.monitor, shown.picture});
    }
    report.picture = report.monitors.isEmpty() ? QString() : report.monitors.front().picture;
    report.category = report.picture.isEmpty() ? QString() : session_.CategoryOf(report.picture);
    report.paused = session_.Paused();
    report.nextChange = session_.NextChange();
    return report;
}

QString RemoteControl::WallpaperFile(const QString& monitor) const {
    for (const Showing& shown : session_.ShownNow()) {
        if (shown.monitor == monitor) {
            return shown.wallpaperFile;
        }
    }
    return {};
}

}  // namespace vorkel::app
