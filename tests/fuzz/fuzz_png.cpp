// Fuzz target for the PNG reader.
#include "core/imaging/png/png_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorkel::fuzz::FuzzReader(data, size, &vorkel::imaging::png::MeasurePng,
                             &vorkel::imaging::png::LoadPng);
    return 0;
}
