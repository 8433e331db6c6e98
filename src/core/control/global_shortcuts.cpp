#include "core/control/global_shortcuts.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QList>
#include <QPair>
#include <QRandomGenerator>
#include <QVariantMap>

#include <algorithm>
#include <array>
#include <utility>

#include "core/control/bus_interface.h"

namespace vorkel::control {
namespace {

constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kShortcutsInterface[] = "org.freedesktop.portal.GlobalShortcuts";
constexpr char kRegistryInterface[] = "org.freedesktop.host.portal.Registry";
constexpr char kRequestInterface[] = "org.freedesktop.portal.Request";
constexpr char kSessionInterface[] = "org.freedesktop.portal.Session";
constexpr char kRequestPathPrefix[] = "/org/freedesktop/portal/desktop/request/";
constexpr char kAppId[] = "vorkel";

struct ShortcutRow {
    GlobalShortcuts::Shortcut shortcut;
    const char* id;
    const char* description;
};

// What Vorkel offers. No preferred trigger: the desktop asks the user for keys, and a key
// suggested here could take one the user has given to something else.
constexpr std::array kShortcuts = {
    ShortcutRow{GlobalShortcuts::Shortcut::kNext, "next", "Next wallpaper"},
    ShortcutRow{GlobalShortcuts::Shortcut::kPrevious, "previous", "Previous wallpaper"},
    ShortcutRow{GlobalShortcuts::Shortcut::kPause, "pause", "Pause changes"},
};

// a(sa{sv}): each shortcut's id with its properties.
using ShortcutList = QList<QPair<QString, QVariantMap>>;

QString Unexpected(const QString& what) {
    return QStringLiteral("The desktop portal gave an unexpected answer for %1").arg(what);
}

// The a{sv} in `value`, when it is one.
bool ToMap(const QVariant& value, QVariantMap* map) {
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return false;
    }
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a{sv}")) {
        return false;
    }
    argument >> *map;
    return true;
}

// An object path sent as "o" or, as the portal's own documentation allows for session_handle,
// as "s"; empty for anything else.
QString ObjectPath(const QVariant& value) {
    QString path;
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        path = value.value<QDBusObjectPath>().path();
    } else if (value.metaType() == QMetaType::fromType<QString>()) {
        path = value.toString();
    }
    return path.startsWith(u'/') ? path : QString();
}

QString CallFailure(const QString& method, const QDBusError& error) {
    switch (error.type()) {
        case QDBusError::ServiceUnknown:
            return QStringLiteral("No desktop portal on the session bus");
        case QDBusError::NoReply:
        case QDBusError::Timeout:
        case QDBusError::TimedOut:
            return QStringLiteral("The desktop portal did not answer");
        default:
            break;
    }
    if (error.name().startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn"))) {
        return QStringLiteral("No desktop portal on the session bus");
    }
    if (method.isEmpty()) {
        return QStringLiteral("The desktop portal offers no global shortcuts");
    }
    return QStringLiteral("The desktop portal refused %1: %2").arg(method, error.message());
}

}  // namespace

GlobalShortcuts::GlobalShortcuts(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    qDBusRegisterMetaType<ShortcutList::value_type>();  // the list's elements first
    qDBusRegisterMetaType<ShortcutList>();
}

GlobalShortcuts::~GlobalShortcuts() {
    Forget(true);
}

void GlobalShortcuts::Start() {
    if (step_ != Step::kIdle) {
        return;
    }
    // A host program tells the portal its app id before any other portal call. The interface is
    // missing in older portals and Register refuses a second call: neither stops the steps.
    step_ = Step::kRegistering;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kPortalService), QLatin1String(kPortalPath),
        QLatin1String(kRegistryInterface), QStringLiteral("Register"));
    call.setArguments({QLatin1String(kAppId), QVariantMap()});
    OnReply(bus_.asyncCall(call), [this](const QDBusMessage&) { AskVersion(); });
}

void GlobalShortcuts::AskVersion() {
    step_ = Step::kAskingVersion;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                       QLatin1String(kPropertiesInterface), QStringLiteral("Get"));
    call.setArguments({QLatin1String(kShortcutsInterface), QStringLiteral("version")});
    OnReply(bus_.asyncCall(call), [this](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage) {
            Fail(CallFailure({}, QDBusError(reply)));
            return;
        }
        const QList<QVariant> arguments = reply.arguments();
        const QVariant version =
            arguments.size() == 1 && arguments[0].metaType() == QMetaType::fromType<QDBusVariant>()
                ? arguments[0].value<QDBusVariant>().variant()
                : QVariant();
        if (version.metaType() != QMetaType::fromType<uint>() || version.toUInt() == 0) {
            Fail(Unexpected(QStringLiteral("the version of GlobalShortcuts")));
            return;
        }
        portal_ = reply.service();
        CreateSession();
    });
}

void GlobalShortcuts::CreateSession() {
    step_ = Step::kCreating;
    const QString token = NewToken();
    const QVariantMap options = {{QStringLiteral("handle_token"), token},
                                 {QStringLiteral("session_handle_token"), NewToken()}};
    Request(QStringLiteral("CreateSession"), {options}, token);
}

void GlobalShortcuts::BindShortcuts() {
    step_ = Step::kBinding;
    ShortcutList shortcuts;
    for (const ShortcutRow& row : kShortcuts) {
        shortcuts.append({QLatin1String(row.id),
                          {{QStringLiteral("description"), QLatin1String(row.description)}}});
    }
    const QString token = NewToken();
    const QVariantMap options = {{QStringLiteral("handle_token"), token}};
    // No parent window: Vorkel asks from its tray, not from a window of its own.
    Request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts),
             QString(), options},
            token);
}

void GlobalShortcuts::Request(const QString& method, const QList<QVariant>& arguments,
                              const QString& token) {
    // The portal names the request after our unique name and the token, so the Response is
    // awaited before the call: a quick portal may send it before its reply.
    QString sender = bus_.baseService();
    sender.remove(0, sender.startsWith(u':') ? 1 : 0).replace(u'.', u'_');
    Listen(QLatin1String(kRequestPathPrefix) + sender + u'/' + token);

    QDBusMessage call = QDBusMessage::createMethodCall(portal_, QLatin1String(kPortalPath),
                                                       QLatin1String(kShortcutsInterface), method);
    call.setArguments(arguments);
    const Step step = step_;
    OnReply(bus_.asyncCall(call), [this, method, step](const QDBusMessage& reply) {
        if (step_ != step) {
            return;  // the Response came first and has been dealt with
        }
        if (reply.type() == QDBusMessage::ErrorMessage) {
            Fail(CallFailure(method, QDBusError(reply)));
            return;
        }
        const QList<QVariant> answer = reply.arguments();
        if (answer.size() != 1 || answer[0].metaType() != QMetaType::fromType<QDBusObjectPath>()) {
            Fail(Unexpected(method));
            return;
        }
        const QString handle = answer[0].value<QDBusObjectPath>().path();
        if (handle != requestPath_) {  // a portal that names its requests itself
            Listen(handle);
        }
    });
}

void GlobalShortcuts::Answered(const QDBusMessage& response) {
    if (response.path() != requestPath_) {
        return;
    }
    const QString method = step_ == Step::kCreating ? QStringLiteral("CreateSession")
                                                    : QStringLiteral("BindShortcuts");
    StopListening();
    const QList<QVariant> arguments = response.arguments();
    QVariantMap results;
    if (arguments.size() != 2 || arguments[0].metaType() != QMetaType::fromType<uint>() ||
        !ToMap(arguments[1], &results)) {
        Fail(Unexpected(method));
        return;
    }
    const uint code = arguments[0].toUInt();
    if (code != 0) {
        const QString what = step_ == Step::kCreating
                                 ? QStringLiteral("The desktop opened no shortcuts session")
                                 : QStringLiteral("The desktop did not take the shortcuts");
        Fail(code == 1 ? what + QStringLiteral(": cancelled by the user")
                       : what + QStringLiteral(": the request ended (response %1)").arg(code));
        return;
    }
    if (step_ == Step::kBinding) {
        step_ = Step::kBound;
        Q_EMIT bound();
        return;
    }
    session_ = ObjectPath(results.value(QStringLiteral("session_handle")));
    if (session_.isEmpty()) {
        Fail(Unexpected(method));
        return;
    }
    bus_.connect(portal_, session_, QLatin1String(kSessionInterface), QStringLiteral("Closed"),
                 this, SLOT(Closed()));
    bus_.connect(portal_, QLatin1String(kPortalPath), QLatin1String(kShortcutsInterface),
                 QStringLiteral("Activated"), this, SLOT(Pressed(QDBusMessage)));
    BindShortcuts();
}

void GlobalShortcuts::Pressed(const QDBusMessage& signal) {
    const QList<QVariant> arguments = signal.arguments();
    if (!Bound() || arguments.size() < 2 ||
        arguments[0].metaType() != QMetaType::fromType<QDBusObjectPath>() ||
        arguments[0].value<QDBusObjectPath>().path() != session_) {
        return;  // another program's session, or not a shortcut
    }
    const QString id = arguments[1].toString();
    const auto* row = std::find_if(kShortcuts.begin(), kShortcuts.end(),
                                   [&](const ShortcutRow& r) { return id == QLatin1String(r.id); });
    if (arguments[1].metaType() == QMetaType::fromType<QString>() && row != kShortcuts.end()) {
        Q_EMIT activated(row->shortcut);
    }
}

void GlobalShortcuts::Closed() {
    Forget(false);  // closed already: nothing to close
    Fail(QStringLiteral("The desktop closed the shortcuts session"));
}

void GlobalShortcuts::Listen(const QString& requestPath) {
    StopListening();
    requestPath_ = requestPath;
    bus_.connect(portal_, requestPath_, QLatin1String(kRequestInterface),
                 QStringLiteral("Response"), this, SLOT(Answered(QDBusMessage)));
}

void GlobalShortcuts::StopListening() {
    if (!requestPath_.isEmpty()) {
        bus_.disconnect(portal_, requestPath_, QLatin1String(kRequestInterface),
                        QStringLiteral("Response"), this, SLOT(Answered(QDBusMessage)));
        requestPath_.clear();
    }
}

void GlobalShortcuts::Fail(const QString& reason) {
    StopListening();
    Forget(true);
    step_ = Step::kIdle;
    ++attempt_;
    Q_EMIT unavailable(reason);
}

void GlobalShortcuts::Forget(bool closeSession) {
    if (session_.isEmpty()) {
        return;
    }
    bus_.disconnect(portal_, session_, QLatin1String(kSessionInterface), QStringLiteral("Closed"),
                    this, SLOT(Closed()));
    bus_.disconnect(portal_, QLatin1String(kPortalPath), QLatin1String(kShortcutsInterface),
                    QStringLiteral("Activated"), this, SLOT(Pressed(QDBusMessage)));
    if (closeSession) {
        bus_.send(QDBusMessage::createMethodCall(portal_, session_,
                                                 QLatin1String(kSessionInterface),
                                                 QStringLiteral("Close")));  // no reply awaited
    }
    session_.clear();
}

void GlobalShortcuts::OnReply(const QDBusPendingCall& call,
                              std::function<void(const QDBusMessage&)> then) {
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    const int attempt = attempt_;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, attempt, then = std::move(then)] {
                watcher->deleteLater();
                if (attempt == attempt_) {  // not an answer to an attempt given up since
                    then(watcher->reply());
                }
            });
}

QString GlobalShortcuts::NewToken() const {
    return QStringLiteral("vorkel_%1").arg(QRandomGenerator::global()->generate());
}

}  // namespace vorkel::control
