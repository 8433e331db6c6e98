// The resampler alone on a photo-sized picture: 6000 x 4000 to the fitted sizes on 3840 x 2160 and
// 1920 x 1080, each filter, one thread and all cores.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "core/compose/resample.h"

namespace {

using vorkel::compose::Filter;
using vorkel::compose::Resample;
using vorkel::imaging::Bitmap32;

// Built on the first call, so that call also pays for filling 24 million pixels; every later call
// returns the same bitmap, and every benchmark case resamples identical input.
const Bitmap32& Photo() {
    static const Bitmap32 photo = [] {
        Bitmap32 b(6000, 4000);
        std::uint32_t state = 1u;
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < b.width(); ++x) {
                // One linear congruential step, wrapping modulo 2^32; the top 24 bits become the
                // colour and the alpha byte is forced to opaque, giving noise that no filter can
                // shortcut.
                state = state * 1664525u + 1013904223u;
                b.setPixel(x, y, 0xFF000000u | (state >> 8));
            }
        }
        return b;
    }();
    return photo;
}

void BM_Resample(benchmark::State& state) {
    // The arguments arrive as integers in ArgNames order: filter index, target width, target
    // height, and the count handed to Resample as its threads.
    const auto filter = static_cast<Filter>(state.range(0));
    const QSize size(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    const int threads = static_cast<int>(state.range(3));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Resample(Photo(), size, filter, threads));
    }
}

// 3240 x 2160 is the 6000 x 4000 photo fitted to 3840 x 2160 (4000 scaled to 2160 makes 6000
// become 3240), and 1620 x 1080 is its fit to 1920 x 1080. That gives 5 filters x 2 thread counts
// plus 2 filters x 2 thread counts, 14 cases. Real time is reported so that multithreaded runs are
// not judged by the main thread's processor time alone.
BENCHMARK(BM_Resample)
    ->ArgNames({"filter", "w", "h", "threads"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {3240}, {2160}, {1, 2}})
    ->ArgsProduct({{1, 3}, {1620}, {1080}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
