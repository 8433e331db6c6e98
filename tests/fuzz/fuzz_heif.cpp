// Fuzz target for the HEIF (HEIC, AVIF) reader.
#include "core/imaging/heif/heif_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A lambda fixes MeasureHeif's second argument at true, giving FuzzReader a function of the
    // QIODevice alone, next to LoadHeif.
    vorkel::fuzz::FuzzReader(
        data, size, [](QIODevice& in) { return vorkel::imaging::heif::MeasureHeif(in, true); },
        &vorkel::imaging::heif::LoadHeif);
    return 0;
}
