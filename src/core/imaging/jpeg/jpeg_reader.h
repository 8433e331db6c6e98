#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

#include <QSize>

#include "core/imaging/picture.h"
#include "core/imaging/row_sink.h"

namespace vorkel::imaging::jpeg {

// Where the JPEG stream comes from: bytes in memory, or an open file read only as far as needed.
struct JpegInput {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::FILE* file = nullptr;  // used when set

    static JpegInput FromMemory(const std::uint8_t* bytes, std::size_t count) {
        return {bytes, count, nullptr};
    }
    static JpegInput FromFile(std::FILE* f) { return {nullptr, 0, f}; }
};

// Size from the frame header alone (no entropy data is decoded). An error when the stream is not
// a JPEG libjpeg decodes (Damaged, with libjpeg's message and the byte it had reached), is not
// 8-bit greyscale, YCbCr, RGB, CMYK or YCCK (Unsupported), declares more than
// kMaxDeclaredJpegPixels or would need more than libjpeg's working-memory limit (TooLarge).
PictureResult<QSize> MeasureJpeg(const JpegInput& input);

// Decodes the stream. Without `atLeast` the picture is decoded whole (TooLarge when it exceeds
// kMaxDecodedPixels); with it, at the scale ChooseScaleEighths picks. Warnings from damaged
// data do not stop the decode: what libjpeg recovers is shown (missing parts are grey). Errors
// as MeasureJpeg's, and TooComplex when the decode asks for more work than limits.h allows.
PictureResult<LoadedPicture> LoadJpeg(const JpegInput& input, std::optional<QSize> atLeast);

// The JPEG decoder hands its rows to an imaging::RowSink.
using JpegRowSink = RowSink;

// The streaming form of LoadJpeg: the same pixels at the same scale, handed to `sink`. True when
// every row was delivered; false when the stream does not load (then the sink may have had some
// rows, or none and no start), and `failure`, when given, says why as LoadJpeg would.
[[nodiscard]] bool StreamJpeg(const JpegInput& input, std::optional<QSize> atLeast,
                              JpegRowSink& sink, PictureError* failure = nullptr);

// The size a decode must cover for a copy of `copy` from a `full`-sized picture whose scans take
// `entropyBytes` (-1: not known). libjpeg-turbo's scaled inverse DCT loses fine detail, which shows
// when the copy is about the decode's size: a file of 1 bit per pixel or more (much fine detail
// kept) is decoded at 1.5 times the copy at least, or whole; a smoother one at the copy's size.
std::optional<QSize> DecodeFloor(std::optional<QSize> copy, QSize full, std::int64_t entropyBytes);

// Which DCT scales a file may use: any M/8, or only 1/8, 2/8, 4/8 and 8/8 (files whose chroma is
// stored at reduced resolution; see ScaleStepsFor in jpeg_reader.cpp for why).
enum class ScaleSteps { AnyEighth, PowersOfTwo };

// The DCT scale M/8 (M = 1..8, as `steps` allows) for a `full`-sized picture, as M: 8 without
// `atLeast`; otherwise the smallest M whose output (each side times M/8, rounded up) still covers
// `atLeast`, made smaller still while the output exceeds `maxPixels`. Nothing when even 1/8 (or,
// without `atLeast`, the whole picture) exceeds `maxPixels`.
std::optional<int> ChooseScaleEighths(QSize full, std::optional<QSize> atLeast,
                                      std::int64_t maxPixels,
                                      ScaleSteps steps = ScaleSteps::AnyEighth);

}  // namespace vorkel::imaging::jpeg
