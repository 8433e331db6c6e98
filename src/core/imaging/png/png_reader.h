#pragma once

#include <optional>

#include <QIODevice>

#include "core/imaging/reader_types.h"
#include "core/imaging/row_sink.h"

namespace vorkel::imaging::png {

// Size and orientation (an eXIf chunk before the image data) from the chunks before the image
// data. Refused (with libspng's reason, at the byte it had read up to) when `in` is not a PNG
// libspng reads, or too large when the picture exceeds kMaxDecodedPixels (PNG has no scaled
// decode).
PictureResult<PictureHeader> MeasurePng(QIODevice& in);

// Decodes the whole picture (every bit depth and colour type, interlaced or not; transparency
// from alpha or tRNS is shown on the fill colour). The pixel limit is checked before anything is
// allocated, and image data far too short for it is refused before the picture is allocated.
// Damaged data (a bad CRC of a critical chunk, truncated image data) fails the load.
PictureResult<DecodedPicture> LoadPng(QIODevice& in, const DecodeRequest& request);

// Which decoder reads the image data: the fastest that takes the picture (ISA-L for 8-bit
// pictures that are not interlaced, see png_image_data.h), or libspng always (the reference the
// fast one is tested against).
enum class ImageDataDecoder { Fastest, Libspng };

// The streaming form of LoadPng: the same pixels (transparency shown on `fillArgb`) handed to
// `sink` row by row, at the stored size and orientation, after the same checks. An interlaced
// picture is decoded whole first, then handed on. True when every row was delivered; false when
// the file does not load (then the sink may have had some rows, or none and no start), and
// `failure`, when given, says why as LoadPng would.
[[nodiscard]] bool StreamPng(QIODevice& in, std::uint32_t fillArgb, RowSink& sink,
                             PictureError* failure = nullptr,
                             ImageDataDecoder decoder = ImageDataDecoder::Fastest);

}  // namespace vorkel::imaging::png
