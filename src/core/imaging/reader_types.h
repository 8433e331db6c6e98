#pragma once

#include <cstdint>
#include <optional>

#include <QSize>

#include "core/imaging/bitmap32.h"
#include "core/imaging/orientation.h"

namespace vorkel::imaging {

// What the readers of the PNG, WebP, HEIF, TIFF and GIF formats share.

// A picture's size as stored and the camera orientation it declares, from its header alone.
struct PictureHeader {
    QSize size;
    Orientation orientation = kUpright;
};

// How a picture is wanted.
struct DecodeRequest {
    // A reader that can decode scaled (WebP) may decode smaller, down to this size in both
    // directions (in the stored orientation); nothing: at full size.
    std::optional<QSize> atLeast;
    // Transparent parts are shown on this colour (0xAARRGGBB, alpha ignored).
    std::uint32_t fillArgb = 0xFF000000u;
    // Readers whose library applies the picture's own transformations (HEIF) apply them when
    // true; the others report the orientation and leave it to the caller.
    bool upright = true;
};

// A decoded picture: opaque pixels, possibly scaled, in the stored orientation; `storedSize` is
// the picture's own size (before scaling), `orientation` what remains to be applied.
struct DecodedPicture {
    Bitmap32 bitmap;
    QSize storedSize;
    Orientation orientation = kUpright;
};

}  // namespace vorkel::imaging
