#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>
#include <QString>

#include <functional>

namespace vorkel::control {

// Vorkel's keyboard shortcuts through the desktop portal's GlobalShortcuts interface
// (org.freedesktop.portal.Desktop): "next", "previous" and "pause" are offered with their
// descriptions and no preferred keys, and the desktop lets the user confirm or assign them. The
// steps: the app id "vorkel" for the portal's host registry (where it has one; its answer does not
// matter), the interface's version property, CreateSession, then BindShortcuts, each answered
// through a Request's Response signal. Nothing waits: the outcome comes as bound() or
// unavailable(), later key presses as activated().
//
// No portal, a portal without GlobalShortcuts, a user who declines and a portal that answers
// with unexpected types all end in unavailable(reason): a normal outcome, to be said quietly (the
// commands `vorkel --next` and the others remain for binding keys by hand).
class GlobalShortcuts final : public QObject {
    Q_OBJECT

  public:
    enum class Shortcut { kNext, kPrevious, kPause };
    Q_ENUM(Shortcut)

    explicit GlobalShortcuts(QDBusConnection bus, QObject* parent = nullptr);
    // Closes the portal's session, without waiting for an answer.
    ~GlobalShortcuts() override;

    // Starts asking the portal (an event loop must run for the answers). Does nothing while an
    // attempt is under way or the shortcuts are bound; after unavailable() it tries afresh.
    void Start();
    // Whether the portal accepted the shortcuts and the session is still open.
    bool Bound() const { return step_ == Step::kBound; }

  Q_SIGNALS:
    // The user pressed the keys of `which`.
    void activated(vorkel::control::GlobalShortcuts::Shortcut which);
    // The portal accepted the shortcuts.
    void bound();
    // No shortcuts through the portal, and why, e.g. "No desktop portal on the session bus".
    // Also when the desktop closes a session that was bound.
    void unavailable(const QString& reason);

  private Q_SLOTS:
    void Answered(const QDBusMessage& response);
    void Pressed(const QDBusMessage& signal);
    void Closed();

  private:
    enum class Step { kIdle, kRegistering, kAskingVersion, kCreating, kBinding, kBound };

    void AskVersion();
    void CreateSession();
    void BindShortcuts();
    // Calls `method` of the GlobalShortcuts interface, its Response awaited (Answered) at the
    // request path made of `token`.
    void Request(const QString& method, const QList<QVariant>& arguments, const QString& token);
    void Listen(const QString& requestPath);
    void StopListening();
    // Ends the attempt or the bound session: unavailable(reason).
    void Fail(const QString& reason);
    // Stops hearing the session's signals and, with `closeSession`, closes it on the portal.
    void Forget(bool closeSession);
    // Runs `then` with the reply of `call` once it comes, unless the attempt was given up since.
    void OnReply(const QDBusPendingCall& call, std::function<void(const QDBusMessage&)> then);
    QString NewToken() const;

    QDBusConnection bus_;
    Step step_ = Step::kIdle;
    int attempt_ = 0;      // counts the attempts given up, so a late reply finds its own gone
    QString portal_;       // the portal's unique name, from its first answer
    QString requestPath_;  // where the Response awaited now comes from
    QString session_;      // the session's object path once created
};

}  // namespace vorkel::control
