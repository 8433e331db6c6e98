#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace vorkel::control::testing {

// a(sa{sv}): shortcuts with their properties, as BindShortcuts takes them.
using PortalShortcuts = QList<QPair<QString, QVariantMap>>;

// A desktop portal on a bus of the test's own: org.freedesktop.portal.Desktop with the host
// registry, GlobalShortcuts' version property, CreateSession and BindShortcuts, each Response
// sent on the request path the caller's handle_token names, before the method's reply (the
// harder order for a caller). What it answers is set in `behaviour`; what it was asked is kept.
class FakePortal final : public QDBusVirtualObject {
  public:
    // How CreateSession's result gives the session: the documented "s", an object path, or
    // nonsense.
    enum class SessionHandle { kString, kObjectPath, kNumber, kMissing };

    struct Behaviour {
        bool registry = true;         // org.freedesktop.host.portal.Registry is offered
        bool globalShortcuts = true;  // org.freedesktop.portal.GlobalShortcuts is offered
        QVariant version = 1u;        // the interface's version property; none when invalid
        uint createResponse = 0;      // CreateSession's response code
        SessionHandle sessionHandle = SessionHandle::kString;
        uint bindResponse = 0;  // BindShortcuts' response code
    };

    // Joins the bus at `address` with a connection of its own.
    explicit FakePortal(const QString& address);
    ~FakePortal() override;

    // Exports the object and takes the portal's name; false when the bus refused.
    bool Start();
    // The GlobalShortcuts signal Activated with `sessionHandle` sent as it is (a QDBusObjectPath is
    // the right type).
    void EmitActivated(const QVariant& sessionHandle, const QString& id);
    // The session created last says the desktop closed it.
    void EmitClosed();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    Behaviour behaviour;
    QStringList calls;  // "Register(vorkel)", "Get(version)", "CreateSession", "Close", ...
    QString session;    // the session path CreateSession made
    QString boundSession;
    PortalShortcuts boundShortcuts;

  private:
    // Sends Response(code, results) on the request path named by `options`' handle_token.
    void Respond(const QDBusMessage& call, const QVariantMap& options, uint code,
                 const QVariantMap& results);
    QDBusConnection connection_;
};

}  // namespace vorkel::control::testing
