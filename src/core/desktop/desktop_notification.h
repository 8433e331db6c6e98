#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace vorkel::desktop {

// One notification at a time through the desktop's notification service
// (org.freedesktop.Notifications): a new text replaces the one shown before (its id kept from the
// service's answer), and the text already shown is not shown again, so a cause that lasts is said
// once. Nothing waits for the service.
class DesktopNotice : public QObject {
    Q_OBJECT

  public:
    explicit DesktopNotice(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                           QObject* parent = nullptr);

    // Shows `body` unless it is the text shown already. False when the bus has no notification
    // service (the caller's other ways of telling, the tray tip and the status bar, then suffice)
    // or when nothing new was shown.
    bool Show(const QString& summary, const QString& body);
    // The cause is over: the next Show says its text even when it is the same again.
    void Clear() { shown_.clear(); }
    // The id the service gave the notification shown last; 0 before its answer came.
    quint32 ShownId() const { return id_; }

  private:
    QDBusConnection bus_;
    QString shown_;
    quint32 id_ = 0;
};

}  // namespace vorkel::desktop
