#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

#include <jpeglib.h>

#include <QSize>

#include "core/imaging/jpeg/jpeg_reader.h"

namespace vorkel::imaging::jpeg {

// The entropy-coded data after a scan header: the bytes libjpeg had read ahead, then the rest of
// `file` when set.
struct EntropyInput {
    const std::uint8_t* buffered = nullptr;
    std::size_t bufferedSize = 0;
    std::FILE* file = nullptr;
};

// How a DC-only decode ended.
enum class DcOnlyOutcome {
    Delivered,    // every row went to the sink
    NotTaken,     // not a file for this decoder, or data it does not take as clean: nothing went
                  // to the sink; libjpeg is to decode the file from the start
    SinkRefused,  // the sink's start() refused
    TooSlow,      // the processor-time limit of limits.h passed
};

// A picture at 1/8 scale needs only each block's DC term. For a baseline (or extended sequential)
// Huffman JPEG whose header `info` has read up to its first scan, with every component in that
// one scan at full resolution (greyscale, or YCbCr or RGB 4:4:4), this decodes the DC terms and
// skips the others without storing them: the same pixels as libjpeg's own 1/8 decode, several
// times faster. Everything else is NotTaken: progressive or arithmetic coding, several scans,
// chroma at reduced resolution, CMYK, tables libjpeg would refuse, and any entropy data libjpeg
// would warn about (a bad code, data cut short, bytes before a marker, a restart marker out of
// place, anything but the end of the image after the scan), so that damaged files keep
// libjpeg's recovery and messages. The whole decode is made before the sink is started. May
// throw std::bad_alloc.
DcOnlyOutcome DecodeDcOnly(const jpeg_decompress_struct& info, const EntropyInput& input,
                           QSize original, JpegRowSink& sink);

// Which decoders a JPEG load may use: the DC-only decoder at 1/8 with libjpeg for what it does
// not take (LoadJpeg and StreamJpeg), libjpeg alone, or the DC-only decoder alone (Unsupported
// "not taken" for what it does not take). Tests and fuzzing compare the last two.
enum class JpegDecoders { DcOnlyFirst, LibjpegOnly, DcOnlyAlone };

// LoadJpeg with the decoders `decoders` allows.
PictureResult<LoadedPicture> LoadJpegWith(const JpegInput& input, std::optional<QSize> atLeast,
                                          JpegDecoders decoders);

}  // namespace vorkel::imaging::jpeg
