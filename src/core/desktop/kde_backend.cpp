#include "core/desktop/kde_backend.h"

#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include "core/desktop/dbus_call.h"

namespace vorkel::desktop {

namespace {

// A JavaScript string literal holding `text`, written as JSON.
QString JsonStringLiteral(const QString& text) {
    QString array =
        QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    // Line and paragraph separators end a line in older script engines.
    array.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    array.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return array.mid(1, array.size() - 2);  // strip "[" and "]"
}

}  // namespace

QString PlasmaWallpaperScript(const QString& path) {
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    // FillMode 0 is "Stretch" in Plasma's image wallpaper.
    return QStringLiteral("var url = ") + JsonStringLiteral(url) +
           QStringLiteral(
               ";\n"
               "var all = desktops();\n"
               "for (var i = 0; i < all.length; i++) {\n"
               "    var d = all[i];\n"
               "    d.wallpaperPlugin = \"org.kde.image\";\n"
               "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
               "    d.writeConfig(\"Image\", url);\n"
               "    d.writeConfig(\"FillMode\", 0);\n"
               "}\n");
}

WallpaperResult SetPlasmaWallpaper(const QDBusConnection& bus, const QString& path) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
        QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
    call << PlasmaWallpaperScript(path);
    const QString error = CallError(bus, call);
    return error.isEmpty() ? WallpaperResult::Applied() : WallpaperResult::Failed(error);
}

}  // namespace vorkel::desktop
