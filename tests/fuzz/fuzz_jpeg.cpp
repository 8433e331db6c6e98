// Fuzz target for JPEG loading: measuring from the header, and decoding whole or scaled (the
// last byte, when odd, is the smallest size the caller asks for).
#include <cstddef>
#include <cstdint>

#include "core/imaging/jpeg/jpeg_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vorkel::imaging::jpeg::JpegInput;
    const JpegInput input = JpegInput::FromMemory(data, size);
    const auto measured = vorkel::imaging::jpeg::MeasureJpeg(input);
    // Decoding tens of megapixels of garbage teaches the fuzzer nothing new and slows it to a
    // crawl: pictures declared larger than 4 Mpixel are only measured.
    constexpr qint64 kMaxFuzzedPixels = 4 << 20;
    if (measured && qint64{measured->width()} * measured->height() > kMaxFuzzedPixels) {
        return 0;
    }
    std::optional<QSize> atLeast;
    if (size > 0 && data[size - 1] % 2 == 1) {
        atLeast = QSize(data[size - 1], data[size - 1]);
    }
    const auto loaded = vorkel::imaging::jpeg::LoadJpeg(input, atLeast);
    // A picture that loads has measured at the same size.
    if (loaded && (!measured || *measured != loaded->originalSize)) {
        __builtin_trap();
    }
    return 0;
}
