#pragma once

#include <cstddef>
#include <cstdint>

#include <QIODevice>

#include "core/imaging/orientation.h"

namespace vorkel::imaging::exif {

// The orientation tag (0x0112) of the first image directory of an EXIF block, which starts with
// the TIFF header ("II*\0" or "MM\0*"), optionally after the "Exif\0\0" prefix that JPEG and
// some WebP files carry. kUpright when the block is damaged or has no valid tag.
Orientation OrientationFromExif(const std::uint8_t* data, std::size_t size);

// The orientation in a JPEG's EXIF segment (APP1 "Exif\0\0"), read from the start of `in`: only
// the marker segments before the first scan are looked at, and only an EXIF segment is read
// whole. kUpright when there is none.
Orientation JpegOrientation(QIODevice& in);

}  // namespace vorkel::imaging::exif
