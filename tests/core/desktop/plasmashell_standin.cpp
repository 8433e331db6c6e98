// A stand-in for plasmashell on a test's private bus: owns org.kde.plasmashell and answers
// org.kde.PlasmaShell.evaluateScript on /PlasmaShell by storing each script it gets, numbered, as
// RECORD.1, RECORD.2, ... Given an error text, it refuses every script with that text instead.
//   plasmashell_standin BUS_ADDRESS RECORD [ERROR_TEXT]
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>

#include <cstdio>

namespace {

class PlasmaShell : public QDBusVirtualObject {
  public:
    PlasmaShell(QString record, QString refusal)
        : record_(std::move(record)), refusal_(std::move(refusal)) {}

    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.kde.PlasmaShell\"><method name=\"evaluateScript\">"
            "<arg name=\"script\" type=\"s\" direction=\"in\"/>"
            "<arg type=\"s\" direction=\"out\"/></method></interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QStringLiteral("org.kde.PlasmaShell") ||
            message.member() != QStringLiteral("evaluateScript") ||
            message.signature() != QStringLiteral("s")) {
            return false;
        }
        if (!refusal_.isEmpty()) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.kde.plasmashell.error"), refusal_));
            return true;
        }
        QFile file(record_ + QLatin1Char('.') + QString::number(++count_));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(message.arguments().constFirst().toString().toUtf8());
        }
        connection.send(message.createReply(QString()));
        return true;
    }

  private:
    QString record_;
    QString refusal_;
    int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: plasmashell_standin BUS_ADDRESS RECORD [ERROR_TEXT]\n", stderr);
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(args.at(1), QStringLiteral("standin"));
    PlasmaShell shell(args.at(2), args.value(3));
    if (!bus.registerVirtualObject(QStringLiteral("/PlasmaShell"), &shell) ||
        !bus.registerService(QStringLiteral("org.kde.plasmashell"))) {
        std::fputs("cannot register on the bus\n", stderr);
        return 1;
    }
    return app.exec();
}
