// Runs widget tests inside a QApplication on the offscreen platform with two screens of
// different sizes: the primary 800x800 at the origin and, right of it, a second one of 1200x700
// at a device pixel ratio of 2 (2400x1400 physical pixels).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        return 2;
    }
    file.write(R"({"screens": [
        {"name": "first", "x": 0, "y": 0, "width": 800, "height": 800, "dpr": 1},
        {"name": "second", "x": 800, "y": 0, "width": 1200, "height": 700, "dpr": 2}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
