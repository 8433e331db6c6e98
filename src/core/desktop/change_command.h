#pragma once

#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

namespace vorkel::desktop {

// What a change hands to the command that runs after it.
struct ChangedWallpaper {
    QString picture;        // the picture's own file
    QString wallpaperFile;  // the composed wallpaper file the desktop shows
    QString monitor;        // the monitor's name; empty for the whole desktop
};

// The program and its arguments of the command line `command` (the "ChangeCommand" setting) for
// `changed`: split as a shell splits words (SplitShellWords), then in each word "%f" is the
// picture, "%w" the wallpaper file, "%m" the monitor and "%%" a percent sign; any other '%' stays
// as it is. A file name stays one word whatever it holds: nothing reaches a shell. An empty or
// blank command gives an empty list (nothing to run); a line that does not split gives nothing,
// with `why` saying so when given.
std::optional<QStringList> ChangeCommandWords(const QString& command,
                                              const ChangedWallpaper& changed,
                                              QString* why = nullptr);

// How long the command may run before it is ended.
constexpr int kChangeCommandTimeoutMs = 10000;

// Runs the command after each change beside the caller's thread: started at once, never waited
// for; ended when it overruns its time. Each run reports `failed` with the reason (not found, a
// non-zero exit with the last line it wrote to its error output, the time-out, a command that does
// not split) or `succeeded`.
class ChangeCommand : public QObject {
    Q_OBJECT

  public:
    explicit ChangeCommand(QObject* parent = nullptr, int timeoutMs = kChangeCommandTimeoutMs);

    // Runs `command` for `changed`; nothing for an empty command.
    void Run(const QString& command, const ChangedWallpaper& changed);
    // Runs still going.
    int Running() const { return running_; }

  Q_SIGNALS:
    void succeeded(const QStringList& words);
    void failed(const QString& reason);

  private:
    int timeoutMs_;
    int running_ = 0;
};

}  // namespace vorkel::desktop
