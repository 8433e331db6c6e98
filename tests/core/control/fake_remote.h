#pragma once

#include <QHash>
#include <QStringList>

#include <functional>

#include "core/control/remote.h"

namespace vorkel::control::testing {

// A Remote that records each command as "Name(argument)", then runs `whileCalled` (when set) as
// the running copy's work, and answers with `refusal` (ok unless a test sets a reason), `status`
// and `wallpaperFiles`.
class FakeRemote final : public Remote {
  public:
    IoResult Next(const QString& monitor) override;
    IoResult Previous(const QString& monitor) override;
    IoResult Pause() override;
    IoResult Resume() override;
    IoResult SetPicture(const QString& path) override;
    IoResult ExcludeCurrent() override;
    IoResult Quit() override;
    StatusReport Status() const override { return status; }
    QString WallpaperFile(const QString& monitor) const override {
        return wallpaperFiles.value(monitor);
    }

    QStringList calls;
    IoResult refusal = IoResult::Success();
    StatusReport status;
    QHash<QString, QString> wallpaperFiles;
    std::function<void(const QString& call)> whileCalled;

  private:
    IoResult Record(const QString& call);
};

}  // namespace vorkel::control::testing
