#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

#include "core/common/io_result.h"
#include "core/control/remote.h"

namespace vorkel::control {
class BusService;
class GlobalShortcuts;
}  // namespace vorkel::control

namespace vorkel::app {

class Session;

// Vorkel driven from outside the window: the session bus's org.vorkel.Vorkel1 (and through it
// `vorkel --next` and the other commands), each command carried out by the session as the
// window's own items do it. What the bus reports follows the session's signals.
class RemoteControl : public QObject, public control::Remote {
    Q_OBJECT

  public:
    // `session` must outlive it.
    RemoteControl(Session& session, QDBusConnection bus, QObject* parent = nullptr);
    ~RemoteControl() override;

    // Takes the bus name and exports the object, then offers "Next wallpaper", "Previous
    // wallpaper" and "Pause changes" as the desktop's global shortcuts where its portal has them
    // (quietly nothing where not). On failure (no session bus, the name owned by another
    // program) Vorkel goes on without this door and the reason says why.
    [[nodiscard]] IoResult Start();

    IoResult Next(const QString& monitor) override;
    IoResult Previous(const QString& monitor) override;
    IoResult Pause() override;
    IoResult Resume() override;
    IoResult SetPicture(const QString& path) override;
    IoResult ExcludeCurrent() override;
    IoResult Quit() override;
    control::StatusReport Status() const override;
    QString WallpaperFile(const QString& monitor) const override;

  Q_SIGNALS:
    // A command is being carried out (true) or done (false): the window keeps its lists still
    // meanwhile, as during its own changes.
    void working(bool on);
    // `vorkel --quit` or Quit(): the program is to end as after "Exit" (told after the reply).
    void quitAsked();
    // A command of a global shortcut could not be carried out; `reason` says why (a command from
    // the bus hands its refusal to the caller instead).
    void shortcutRefused(const QString& reason);

  private:
    // Runs one command between working(true) and working(false).
    IoResult Working(const std::function<IoResult()>& command);

    Session& session_;
    QDBusConnection bus_;
    // A global shortcut pressed: its command carried out like the bus's.
    void ShortcutPressed(int which);

    control::BusService* service_ = nullptr;
    control::GlobalShortcuts* shortcuts_ = nullptr;
};

}  // namespace vorkel::app
