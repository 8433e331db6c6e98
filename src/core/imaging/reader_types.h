#pragma once

#include <cstdint>
#include <optional>

#include <QSize>

#include "core/imaging/bitmap32.h"
#include "core/imaging/limits.h"
#include "core/imaging/orientation.h"
#include "core/imaging/picture_result.h"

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
    // Processor time of its own thread the decode may use before it is given up (GIF, TIFF;
    // see kMaxDecodeCpuTime). Tests shorten it.
    std::chrono::nanoseconds cpuBudget = kMaxDecodeCpuTime;
};

// A decoded picture: opaque pixels, possibly scaled, in the stored orientation; `storedSize` is
// the picture's own size (before scaling), `orientation` what remains to be applied.
struct DecodedPicture {
    Bitmap32 bitmap;
    QSize storedSize;
    Orientation orientation = kUpright;
};

// A picture beyond kMaxDecodedPixels.
inline PictureError TooLarge(std::int64_t width, std::int64_t height) {
    return PictureError::Of(PictureError::Kind::TooLarge,
                            QStringLiteral("%1 x %2 pixels").arg(width).arg(height));
}

// Why a declared size is refused: not above zero (damaged) or beyond kMaxDecodedPixels (too
// large); nothing when it may be decoded.
inline std::optional<PictureError> DeclaredSizeError(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) {
        return PictureError::Of(PictureError::Kind::Damaged,
                                QStringLiteral("a size of %1 x %2 pixels").arg(width).arg(height));
    }
    if (width > kMaxDecodedPixels / height) {
        return TooLarge(width, height);
    }
    return std::nullopt;
}

// A file whose data is far too short for the size it declares (see data_bounds.h).
inline PictureError FarTooShort(std::uint64_t present, std::int64_t width, std::int64_t height) {
    return PictureError::Of(PictureError::Kind::Damaged,
                            QStringLiteral("%1 bytes of pixel data, far too few for %2 x %3 pixels")
                                .arg(present)
                                .arg(width)
                                .arg(height));
}

// A decode that used up its processor time (kMaxDecodeCpuTime) and was given up.
inline PictureError TooSlow() {
    return PictureError::Of(
        PictureError::Kind::TooComplex,
        QStringLiteral("more than %1 s of processor time to decode")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(kMaxDecodeCpuTime).count()));
}

}  // namespace vorkel::imaging
