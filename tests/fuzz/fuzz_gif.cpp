// Fuzz target for the GIF reader.
#include "core/imaging/gif/gif_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // FuzzReader gets the GIF reader's measuring and loading functions; the target always returns
    // 0, as libFuzzer expects.
    vorkel::fuzz::FuzzReader(data, size, &vorkel::imaging::gif::MeasureGif,
                             &vorkel::imaging::gif::LoadGif);
    return 0;
}
