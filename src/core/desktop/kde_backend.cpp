/*
 * Builds KDE Plasma desktop scripts that put a stretched image on each desktop, and runs them
 * through plasmashell's evaluateScript over D-Bus. Each file path becomes a file URL, and URLs and
 * screen lists are embedded as JSON literals, so the script text only carries them as data. Both
 * script builders loop over desktops() and end each pass with the shared kShowUrlOnDesktop block,
 * which relies on the builder having declared `url` and the loop `d`. EvaluateScript turns
 * CallError's text into the result: empty means applied.
 */
#include "core/desktop/kde_backend.h"

#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "core/desktop/dbus_call.h"

namespace vorkel::desktop {

namespace {

// A JavaScript array literal holding `values`, written as JSON.
QString JsonArrayLiteral(const QJsonArray& values) {
    // Compact JSON of an array is also a valid JavaScript array literal, with quotes and
    // backslashes already escaped by the JSON writer.
    QString array = QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
    // Line and paragraph separators end a line in older script engines.
    array.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    array.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return array;
}

// A JavaScript string literal holding `text`, written as JSON.
QString JsonStringLiteral(const QString& text) {
    // Wrapping the text in a one-element array reuses the escaping of JsonArrayLiteral, including
    // the separator replacement; e.g. text a"b becomes ["a\"b"], and mid(1, size - 2) leaves
    // "a\"b".
    const QString array = JsonArrayLiteral(QJsonArray{text});
    return array.mid(1, array.size() - 2);  // strip "[" and "]"
}

QString FileUrl(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

WallpaperResult EvaluateScript(const QDBusConnection& bus, const QString& script) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
        QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
    call << script;
    // An empty string from CallError counts as success; any other text becomes the failure reason.
    const QString error = CallError(bus, call);
    return error.isEmpty() ? WallpaperResult::Applied() : WallpaperResult::Failed(error);
}

// FillMode 0 is "Stretch" in Plasma's image wallpaper.
const QString kShowUrlOnDesktop = QStringLiteral(
    "    d.wallpaperPlugin = \"org.kde.image\";\n"
    "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
    "    d.writeConfig(\"Image\", url);\n"
    "    d.writeConfig(\"FillMode\", 0);\n");

}  // namespace

QString PlasmaWallpaperScript(const QString& path) {
    // `url` is declared once before the loop, and kShowUrlOnDesktop writes it into every desktop's
    // configuration.
    return QStringLiteral("var url = ") + JsonStringLiteral(FileUrl(path)) +
           QStringLiteral(
               ";\n"
               "var all = desktops();\n"
               "for (var i = 0; i < all.length; i++) {\n"
               "    var d = all[i];\n") +
           kShowUrlOnDesktop + QStringLiteral("}\n");
}

QString PlasmaScreenWallpaperScript(const QList<PlasmaScreenFile>& files) {
    QJsonArray list;
    for (const PlasmaScreenFile& file : files) {
        // x and y are the screen's origin, which the script compares with screenGeometry's x and y
        // to pick the file of each desktop's screen.
        list.append(QJsonObject{{QStringLiteral("x"), file.origin.x()},
                                {QStringLiteral("y"), file.origin.y()},
                                {QStringLiteral("url"), FileUrl(file.path)}});
    }
    // Each desktop starts with files[0], so a desktop with no screen (screen below 0) or on a
    // screen whose origin is not listed gets the first file; the inner loop does not stop at a
    // match, so when two entries share an origin the later one wins.
    return QStringLiteral("var files = ") + JsonArrayLiteral(list) +
           QStringLiteral(
               ";\n"
               "var all = desktops();\n"
               "for (var i = 0; i < all.length; i++) {\n"
               "    var d = all[i];\n"
               "    var url = files[0].url;\n"
               "    if (d.screen >= 0) {\n"
               "        var g = screenGeometry(d.screen);\n"
               "        for (var j = 0; j < files.length; j++) {\n"
               "            if (files[j].x == g.x && files[j].y == g.y) {\n"
               "                url = files[j].url;\n"
               "            }\n"
               "        }\n"
               "    }\n") +
           kShowUrlOnDesktop + QStringLiteral("}\n");
}

WallpaperResult SetPlasmaWallpaper(const QDBusConnection& bus, const QString& path) {
    return EvaluateScript(bus, PlasmaWallpaperScript(path));
}

WallpaperResult SetPlasmaScreenWallpapers(const QDBusConnection& bus,
                                          const QList<PlasmaScreenFile>& files) {
    // With no files the script would read files[0] of an empty array, so an empty list is refused
    // before any D-Bus call.
    if (files.isEmpty()) {
        return WallpaperResult::Failed(QStringLiteral("No screen to set the wallpaper of"));
    }
    return EvaluateScript(bus, PlasmaScreenWallpaperScript(files));
}

}  // namespace vorkel::desktop
