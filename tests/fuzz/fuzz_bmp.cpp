// Fuzz target for the BMP reader: a whole file, and the same bytes as a packed DIB.
#include <cstddef>
#include <cstdint>

#include "core/imaging/bmp/bmp_file.h"
#include "core/imaging/bmp/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto fromFile = vorkel::imaging::bmp::DecodeBmp(data, size);
    const auto fromDib = vorkel::imaging::bmp::DecodePackedDib(data, size);
    // A decoded picture is never empty.
    if ((fromFile && fromFile->isEmpty()) || (fromDib && fromDib->isEmpty())) {
        __builtin_trap();
    }
    return 0;
}
