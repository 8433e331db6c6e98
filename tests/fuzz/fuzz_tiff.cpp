// Fuzz target for the TIFF reader.
#include "core/imaging/tiff/tiff_reader.h"
#include "fuzz_reader.h"

// FuzzReader measures the bytes, then loads them whole and at a 1x1 minimum, and traps when a load
// succeeds empty or off the measured size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorkel::fuzz::FuzzReader(data, size, &vorkel::imaging::tiff::MeasureTiff,
                             &vorkel::imaging::tiff::LoadTiff);
    return 0;
}
