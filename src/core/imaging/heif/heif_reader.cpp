/*
 * Opens a HEIF file held in a QIODevice through libheif, measures its primary image and decodes it
 * into a 32-bit ARGB bitmap. Open checks that the codec is present, allocates a context, rewinds
 * the device and lets libheif pull bytes through kReader, whose callbacks act on the device passed
 * as user data. It then returns the context together with the primary image handle. MeasureHeif
 * and LoadHeif both run Open and then SizeOf, so a refused declared size stops either one before
 * any decoding. LoadHeif asks for interleaved 8-bit RGB or RGBA, checks the result against the
 * declared size and copies it row by row.
 */
#include "core/imaging/heif/heif_reader.h"

#include <memory>

#include <libheif/heif.h>

#include "core/imaging/heif/heif_library.h"
#include "core/imaging/limits.h"
#include "core/imaging/opacity.h"

namespace vorkel::imaging::heif {
namespace {

// The codec's functions; called only after Heif() found them where the file is opened.
const HeifFunctions& Lib() {
    return *Heif();
}

// Longest side libheif accepts from a file's declarations.
constexpr int kMaxSide = 32768;

// One overload per libheif type lets a single Owned template free each of the four object kinds
// with its matching release call.
struct Deleter {
    void operator()(heif_context* p) const { Lib().heif_context_free(p); }
    void operator()(heif_image_handle* p) const { Lib().heif_image_handle_release(p); }
    void operator()(heif_image* p) const { Lib().heif_image_release(p); }
    void operator()(heif_decoding_options* p) const { Lib().heif_decoding_options_free(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Deleter>;

QIODevice& Device(void* user) {
    return *static_cast<QIODevice*>(user);
}

std::int64_t Position(void* user) {
    return Device(user).pos();
}

// libheif treats 0 as success, so a short read or a device error gives -1.
int Read(void* data, std::size_t size, void* user) {
    const auto wanted = static_cast<qint64>(size);
    return Device(user).read(static_cast<char*>(data), wanted) == wanted ? 0 : -1;
}

int Seek(std::int64_t position, void* user) {
    return Device(user).seek(position) ? 0 : -1;
}

// The device's whole length is known up front, so any target within size() already counts as
// reached.
heif_reader_grow_status WaitForSize(std::int64_t target, void* user) {
    return target <= Device(user).size() ? heif_reader_grow_status_size_reached
                                         : heif_reader_grow_status_size_beyond_eof;
}

// The leading 1 is the reader API version; the rest are the callbacks above.
const heif_reader kReader{1, &Position, &Read, &Seek, &WaitForSize};

// libheif's error as a reason, with its message.
PictureError HeifError(const heif_error& error) {
    using Kind = PictureError::Kind;
    // Any code not listed below, such as invalid input, counts as damage.
    Kind kind = Kind::Damaged;
    if (error.code == heif_error_Unsupported_filetype ||
        error.code == heif_error_Unsupported_feature ||
        error.subcode == heif_suberror_Unsupported_codec) {
        kind = Kind::Unsupported;
    } else if (error.code == heif_error_Memory_allocation_error ||
               error.subcode == heif_suberror_Security_limit_exceeded) {
        kind = Kind::TooLarge;
    }
    return PictureError::Of(kind, QString::fromUtf8(error.message != nullptr ? error.message : ""));
}

struct Opened {
    Owned<heif_context> context;
    // The handle is declared after the context, so it is destroyed first, before the context it
    // came from.
    Owned<heif_image_handle> handle;
};

PictureResult<Opened> Open(QIODevice& in) {
    QString whyNot;
    if (Heif(&whyNot) == nullptr) {
        return CodecUnavailable(whyNot);
    }
    Opened opened{Owned<heif_context>(Lib().heif_context_alloc()), nullptr};
    if (!opened.context) {
        return PictureError::Of(PictureError::Kind::TooLarge, QStringLiteral("out of memory"));
    }
    // libheif reads from wherever Position reports, so the device must start at byte 0.
    if (!in.seek(0)) {
        return PictureError::Of(PictureError::Kind::Unreadable, in.errorString());
    }
    // A file declaring a side beyond kMaxSide then fails in the read below, and HeifError maps
    // that error.
    Lib().heif_context_set_maximum_image_size_limit(opened.context.get(), kMaxSide);
    if (const heif_error error =
            Lib().heif_context_read_from_reader(opened.context.get(), &kReader, &in, nullptr);
        error.code != heif_error_Ok) {
        return HeifError(error);
    }
    heif_image_handle* handle = nullptr;
    if (const heif_error error =
            Lib().heif_context_get_primary_image_handle(opened.context.get(), &handle);
        error.code != heif_error_Ok) {
        return HeifError(error);
    }
    opened.handle.reset(handle);
    return opened;
}

// With `upright`, the size is taken after the file's transformations, else as stored: a 4000x3000
// image turned 90 degrees measures 3000x4000 upright.
PictureResult<QSize> SizeOf(const heif_image_handle* handle, bool upright) {
    const int width = upright ? Lib().heif_image_handle_get_width(handle)
                              : Lib().heif_image_handle_get_ispe_width(handle);
    const int height = upright ? Lib().heif_image_handle_get_height(handle)
                               : Lib().heif_image_handle_get_ispe_height(handle);
    if (auto error = DeclaredSizeError(width, height)) {
        return *error;
    }
    return QSize(width, height);
}

}  // namespace

PictureResult<PictureHeader> MeasureHeif(QIODevice& in, bool upright) {
    const auto opened = Open(in);
    if (!opened) {
        return opened.failure<PictureHeader>();
    }
    const auto size = SizeOf(opened->handle.get(), upright);
    if (!size) {
        return size.failure<PictureHeader>();
    }
    return PictureHeader{*size, kUpright};
}

PictureResult<DecodedPicture> LoadHeif(QIODevice& in, const DecodeRequest& request) {
    const auto opened = Open(in);
    if (!opened) {
        return opened.failure<DecodedPicture>();
    }
    const auto size = SizeOf(opened->handle.get(), request.upright);
    if (!size) {
        return size.failure<DecodedPicture>();
    }
    Owned<heif_decoding_options> options(Lib().heif_decoding_options_alloc());
    if (!options) {
        return PictureError::Of(PictureError::Kind::TooLarge, QStringLiteral("out of memory"));
    }
    // This follows the same `upright` choice as SizeOf, so the decoded size can match the declared
    // one.
    options->ignore_transformations = request.upright ? 0 : 1;
    // Deeper images are reduced here so that the 8-bit check below can pass.
    options->convert_hdr_to_8bit = 1;
    const bool alpha = Lib().heif_image_handle_has_alpha_channel(opened->handle.get()) != 0;
    heif_image* decoded = nullptr;
    if (const heif_error error = Lib().heif_decode_image(
            opened->handle.get(), &decoded, heif_colorspace_RGB,
            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
        error.code != heif_error_Ok) {
        return HeifError(error);
    }
    Owned<heif_image> image(decoded);
    const int width = Lib().heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = Lib().heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* plane =
        Lib().heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // A missing plane, another size or a depth other than 8 would make the row copy read outside
    // the plane.
    if (plane == nullptr || width != size->width() || height != size->height() ||
        Lib().heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8) {
        return PictureError::Of(PictureError::Kind::Damaged,
                                QStringLiteral("a decoded picture other than the declared one"));
    }
    DecodedPicture picture{Bitmap32::Uninitialized(width, height), *size, kUpright};
    for (int y = 0; y < height; ++y) {
        // The stride can exceed the row's bytes. The ptrdiff_t cast keeps y * stride from
        // overflowing int.
        const std::uint8_t* source = plane + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint32_t* out = picture.bitmap.row(y);
        if (alpha) {
            ComposeRgbaRow(source, width, request.fillArgb, out);
        } else {
            for (int x = 0; x < width; ++x, source += 3) {
                // Packs R, G, B into opaque 0xAARRGGBB: bytes 10, 20, 30 become 0xFF0A141E.
                out[x] = 0xFF000000u | (std::uint32_t{source[0]} << 16) |
                         (std::uint32_t{source[1]} << 8) | source[2];
            }
        }
    }
    return picture;
}

}  // namespace vorkel::imaging::heif
