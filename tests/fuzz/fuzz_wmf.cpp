// Fuzz target for the metafile player: measuring and playing. Text needs a QGuiApplication, made
// once on the offscreen platform. Large pictures are played at a smaller size so that each input
// stays quick; the playback itself is the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <QGuiApplication>

#include "core/imaging/wmf/wmf_player.h"

namespace {

constexpr double kMaxFuzzSide = 512.0;

void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "fuzz_wmf";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

}  // namespace

// Fontconfig keeps the patterns Qt's font database asks for until the process ends; the leak
// checker of sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnsureGuiApplication();
    using namespace vorkel::imaging::wmf;
    const auto measured = MeasureWmf(data, size);
    if (!measured) {
        return 0;
    }
    // At most 512 pixels a side: the playback is the same at any size.
    QSize output = *measured;
    const double shrink =
        std::min({1.0, kMaxFuzzSide / output.width(), kMaxFuzzSide / output.height()});
    output = QSize(std::max(1, static_cast<int>(output.width() * shrink)),
                   std::max(1, static_cast<int>(output.height() * shrink)));
    const auto rendered = RenderWmfAtSize(data, size, output);
    if (!rendered || rendered->width() != output.width()) {
        __builtin_trap();  // a file that measures must play
    }
    return 0;
}
