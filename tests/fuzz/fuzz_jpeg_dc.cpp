// Fuzz target for the DC-only JPEG decoder: at 1/8 a load through it (libjpeg for what it does
// not take) must end exactly as libjpeg alone ends, and what it takes alone must have libjpeg's
// pixels.
#include <cstddef>
#include <cstdint>

#include "core/imaging/jpeg/jpeg_dc_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using vorkel::imaging::LoadedPicture;
using vorkel::imaging::PictureResult;

bool SamePixels(const LoadedPicture& a, const LoadedPicture& b) {
    if (a.originalSize != b.originalSize || a.bitmap.width() != b.bitmap.width() ||
        a.bitmap.height() != b.bitmap.height()) {
        return false;
    }
    for (int y = 0; y < a.bitmap.height(); ++y) {
        for (int x = 0; x < a.bitmap.width(); ++x) {
            if (a.bitmap.pixel(x, y) != b.bitmap.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

bool SameEnd(const PictureResult<LoadedPicture>& a, const PictureResult<LoadedPicture>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return a ? SamePixels(*a, *b) : a.error().text() == b.error().text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vorkel::imaging::jpeg::JpegDecoders;
    using vorkel::imaging::jpeg::JpegInput;
    const JpegInput input = JpegInput::FromMemory(data, size);
    // As fuzz_jpeg: large declared pictures teach the fuzzer nothing and slow it to a crawl.
    const auto measured = vorkel::imaging::jpeg::MeasureJpeg(input);
    constexpr qint64 kMaxFuzzedPixels = 16 << 20;
    if (!measured || qint64{measured->width()} * measured->height() > kMaxFuzzedPixels) {
        return 0;
    }
    const QSize eighth(1, 1);
    const auto libjpeg =
        vorkel::imaging::jpeg::LoadJpegWith(input, eighth, JpegDecoders::LibjpegOnly);
    const auto alone =
        vorkel::imaging::jpeg::LoadJpegWith(input, eighth, JpegDecoders::DcOnlyAlone);
    if (alone && (!libjpeg || !SamePixels(*alone, *libjpeg))) {
        __builtin_trap();
    }
    const auto first =
        vorkel::imaging::jpeg::LoadJpegWith(input, eighth, JpegDecoders::DcOnlyFirst);
    if (!SameEnd(first, libjpeg)) {
        __builtin_trap();
    }
    return 0;
}
