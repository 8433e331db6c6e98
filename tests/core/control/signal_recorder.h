#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>

namespace vorkel::control::testing {

// The signals of Vorkel's object (PropertiesChanged, WallpaperChanged) sent from an object
// path, in the order the bus delivers them.
class SignalRecorder : public QObject {
    Q_OBJECT

  public:
    SignalRecorder(QDBusConnection listener, const QString& path);

    // Waits (the event loop running) until `sender` has sent a signal of its own after whatever
    // it sent before, so that everything earlier has arrived; returns what came, the mark left
    // out, and starts afresh. Empty when the mark does not come within 10 s.
    QList<QDBusMessage> TakeUpTo(const QDBusConnection& sender);

  private Q_SLOTS:
    void Record(const QDBusMessage& message);

  private:
    QString path_;
    QList<QDBusMessage> received_;
};

}  // namespace vorkel::control::testing
