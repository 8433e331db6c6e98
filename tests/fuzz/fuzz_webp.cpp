// Fuzz target for the WEBP reader.
#include "core/imaging/webp/webp_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The same shared check as the other readers: whatever loads, whole or scaled, must be
    // non-empty and match the size MeasureWebp reported, or the process traps.
    vorkel::fuzz::FuzzReader(data, size, &vorkel::imaging::webp::MeasureWebp,
                             &vorkel::imaging::webp::LoadWebp);
    return 0;
}
