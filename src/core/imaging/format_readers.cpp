/*
 * Dispatches PNG, WebP, HEIF, TIFF and GIF pictures to their format's measuring and decoding
 * functions and applies the camera orientation afterwards. Measuring reads only the header;
 * loading decodes, refuses a bitmap with no pixels, then rotates the bitmap and its full size when
 * an upright picture is asked for. Any other format gets an Unsupported error from both paths.
 */
#include "core/imaging/format_readers.h"

#include "core/imaging/gif/gif_reader.h"
#include "core/imaging/heif/heif_reader.h"
#include "core/imaging/png/png_reader.h"
#include "core/imaging/tiff/tiff_reader.h"
#include "core/imaging/webp/webp_reader.h"

namespace vorkel::imaging {
namespace {

PictureError NoReader() {
    return PictureError::Of(PictureError::Kind::Unsupported);
}

PictureResult<PictureHeader> Header(PictureFormat format, QIODevice& in, bool upright) {
    switch (format) {
        case PictureFormat::Png:
            return png::MeasurePng(in);
        case PictureFormat::Webp:
            return webp::MeasureWebp(in);
        case PictureFormat::Heif:
            return heif::MeasureHeif(in, upright);
        case PictureFormat::Tiff:
            return tiff::MeasureTiff(in);
        case PictureFormat::Gif:
            return gif::MeasureGif(in);
        default:
            return NoReader();
    }
}

PictureResult<DecodedPicture> Decode(PictureFormat format, QIODevice& in,
                                     const DecodeRequest& request) {
    switch (format) {
        case PictureFormat::Png:
            return png::LoadPng(in, request);
        case PictureFormat::Webp:
            return webp::LoadWebp(in, request);
        case PictureFormat::Heif:
            return heif::LoadHeif(in, request);
        case PictureFormat::Tiff:
            return tiff::LoadTiff(in, request);
        case PictureFormat::Gif:
            return gif::LoadGif(in, request);
        default:
            return NoReader();
    }
}

}  // namespace

bool HasDeviceReader(PictureFormat format) {
    switch (format) {
        case PictureFormat::Png:
        case PictureFormat::Webp:
        case PictureFormat::Heif:
        case PictureFormat::Tiff:
        case PictureFormat::Gif:
            return true;
        default:
            return false;
    }
}

PictureResult<QSize> MeasureWithReader(PictureFormat format, QIODevice& in, bool upright) {
    // A failed header passes its reason on, retyped for QSize.
    const auto header = Header(format, in, upright);
    if (!header) {
        return header.failure<QSize>();
    }
    // The header size is as stored; with an axis-swapping orientation such as 6, a stored
    // 4000x3000 measures 3000x4000 upright.
    return upright ? UprightSize(header->size, header->orientation) : header->size;
}

OrientedPicture Orient(Bitmap32 bitmap, QSize storedSize, Orientation orientation, bool upright) {
    if (!upright) {
        return {std::move(bitmap), storedSize};
    }
    // MakeUpright changes the bitmap in place; the size is converted separately, so originalSize
    // stays the full picture's size in the bitmap's orientation.
    MakeUpright(bitmap, orientation);
    return {std::move(bitmap), UprightSize(storedSize, orientation)};
}

std::optional<QSize> StoredAtLeast(std::optional<QSize> uprightAtLeast, Orientation orientation,
                                   bool upright) {
    if (!uprightAtLeast || !upright) {
        return uprightAtLeast;
    }
    return UprightSize(*uprightAtLeast, orientation);  // a transposition is its own inverse
}

PictureResult<OrientedPicture> LoadWithReader(PictureFormat format, QIODevice& in,
                                              DecodeRequest request) {
    // Reading the header costs an extra pass over the device; when it cannot be read, atLeast
    // stays as given.
    if (format == PictureFormat::Webp && request.atLeast && request.upright) {
        // Only WebP decodes scaled; it needs the request in the stored orientation.
        if (const auto header = Header(format, in, true)) {
            request.atLeast = StoredAtLeast(request.atLeast, header->orientation, true);
        }
    }
    auto decoded = Decode(format, in, request);
    if (!decoded) {
        return decoded.failure<OrientedPicture>();
    }
    // A reader can succeed yet return an empty bitmap; this becomes a Damaged error, so callers
    // never get a picture without pixels.
    if (decoded->bitmap.isEmpty()) {
        return PictureError::Of(PictureError::Kind::Damaged, QStringLiteral("no pixels"));
    }
    return Orient(std::move(decoded->bitmap), decoded->storedSize, decoded->orientation,
                  request.upright);
}

}  // namespace vorkel::imaging
