// Test main for the metafile tests: text needs fonts, and fonts need a QGuiApplication, which
// runs here on the offscreen platform so that no display is needed.
#include <gtest/gtest.h>

#include <QGuiApplication>

// Fontconfig keeps the patterns Qt's font database asks for until the process ends; the leak
// checker of sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
