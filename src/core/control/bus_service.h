#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QList>
#include <QString>

#include "core/common/io_result.h"
#include "core/control/remote.h"
#include "core/control/status_report.h"

namespace vorkel::control {

// Vorkel on the session bus: org.vorkel.Vorkel1 at /org/vorkel/Vorkel under the name
// org.vorkel.Vorkel, each method handed to a Remote. Every call is answered only for a caller of
// this user (the bus daemon tells the caller's uid; others get AccessDenied), a picture path only
// after CheckPictureArgument, a monitor only when Status() lists it; nothing a caller sends is run
// or read otherwise. Introspection serves org.vorkel.Vorkel1.xml as written.
//
// Methods reach the Remote one at a time in the order they came: a call that arrives while the
// Remote is busy (its Next waits for the composing with the event loop running) waits for the
// calls before it. Property reads are answered at once, with the status of that moment.
class BusService final : public QDBusVirtualObject {
  public:
    // `remote` must outlive the service.
    BusService(Remote& remote, QDBusConnection connection, QObject* parent = nullptr);
    ~BusService() override;

    // Exports the object and takes the name; on failure nothing stays exported and the reason
    // says why (another copy of Vorkel owns the name, or the bus refused).
    IoResult Start();
    // The program calls this after what Status() or WallpaperFile() reports may have changed:
    // PropertiesChanged with only the properties whose value changed, and WallpaperChanged for
    // each monitor whose picture or wallpaper file changed. Nothing when nothing changed.
    void StatusChanged();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  private:
    // What a monitor shows, for telling when WallpaperChanged is due.
    struct Shown {
        QString monitor;
        QString picture;
        QString wallpaperFile;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    QList<Shown> ShownNow(const StatusReport& status) const;
    bool CallerIsThisUser(const QDBusMessage& message) const;
    void CallMethod(const QDBusMessage& message);
    void CallMethodsInTurn();
    void AnswerProperties(const QDBusMessage& message);

    Remote& remote_;
    QDBusConnection connection_;
    bool exported_ = false;
    bool named_ = false;
    QList<QDBusMessage> waiting_;  // method calls not yet handed to the Remote
    bool calling_ = false;         // a method is with the Remote
    StatusReport published_;
    QList<Shown> shown_;
};

}  // namespace vorkel::control
