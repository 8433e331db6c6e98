#include "core/imaging/png/png_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <spng.h>

#include "core/imaging/data_bounds.h"
#include "core/imaging/exif/exif_orientation.h"
#include "core/imaging/limits.h"
#include "core/imaging/opacity.h"

namespace vorkel::imaging::png {
namespace {

// Ancillary chunks (text, ICC profiles) larger than this, or more of them in all, are refused.
constexpr std::size_t kMaxChunkBytes = 16 * 1024 * 1024;
constexpr std::size_t kMaxChunkCacheBytes = 64 * 1024 * 1024;

struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

int ReadStream(spng_ctx*, void* user, void* destination, std::size_t length) {
    auto* in = static_cast<QIODevice*>(user);
    const auto wanted = static_cast<qint64>(length);
    return in->read(static_cast<char*>(destination), wanted) == wanted ? 0 : SPNG_IO_EOF;
}

std::uint32_t Big32(const char* p) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           std::uint32_t{b[3]};
}

// Bytes of the picture's pixels, filter bytes not counted (a lower bound, interlaced or not).
std::uint64_t PixelBytes(const spng_ihdr& ihdr) {
    int samples = 1;  // grey, palette
    switch (ihdr.color_type) {
        case SPNG_COLOR_TYPE_TRUECOLOR:
            samples = 3;
            break;
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
            samples = 2;
            break;
        case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
            samples = 4;
            break;
        default:
            break;
    }
    return std::uint64_t{ihdr.width} * ihdr.height * static_cast<std::uint64_t>(samples) *
           ihdr.bit_depth / 8;
}

// Bytes of image data (IDAT chunks) inside the file, counted from the chunk headers alone up to
// `enough`; the device is left where it was.
std::uint64_t ImageDataBytes(QIODevice& in, std::uint64_t enough) {
    const qint64 resume = in.pos();
    const qint64 size = in.size();
    std::uint64_t present = 0;
    bool inImageData = false;
    for (qint64 at = 8; present < enough && at + 8 <= size;) {
        char header[8];
        if (!in.seek(at) || in.read(header, 8) != 8) {
            break;
        }
        const std::uint32_t length = Big32(header);
        if (std::memcmp(header + 4, "IDAT", 4) == 0) {
            inImageData = true;
            present += std::min<std::uint64_t>(length, static_cast<std::uint64_t>(size - at - 8));
        } else if (inImageData || std::memcmp(header + 4, "IEND", 4) == 0) {
            break;  // the image data chunks follow one another
        }
        at += 12 + qint64{length};
    }
    in.seek(resume);
    return present;
}

// libspng's reason, at the byte it had read up to.
PictureError SpngError(int code, const QIODevice& in) {
    using Kind = PictureError::Kind;
    if (code == SPNG_IO_EOF) {
        return PictureError::Of(Kind::Damaged, QStringLiteral("the file ends early"), in.pos());
    }
    const Kind kind =
        code == SPNG_ECHUNK_LIMITS || code == SPNG_EMEM ? Kind::TooLarge : Kind::Damaged;
    return PictureError::Of(kind, QString::fromUtf8(spng_strerror(code)), in.pos());
}

struct Opened {
    Context context;
    PictureHeader header;
    spng_ihdr ihdr{};
};

PictureResult<Opened> Open(QIODevice& in) {
    Context context(spng_ctx_new(0));
    if (!context || !in.seek(0) || spng_set_png_stream(context.get(), &ReadStream, &in) != 0 ||
        spng_set_chunk_limits(context.get(), kMaxChunkBytes, kMaxChunkCacheBytes) != 0) {
        return PictureError::Of(PictureError::Kind::Unreadable, in.errorString());
    }
    if (!in.peek(8).startsWith("\x89PNG\r\n\x1A\n")) {
        return PictureError::Of(PictureError::Kind::Damaged, QStringLiteral("not a PNG file"), 0);
    }
    spng_ihdr ihdr{};
    if (const int code = spng_get_ihdr(context.get(), &ihdr); code != 0) {
        return SpngError(code, in);
    }
    if (auto error = DeclaredSizeError(ihdr.width, ihdr.height)) {
        return *error;
    }
    Opened opened{std::move(context),
                  {QSize(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height)), kUpright},
                  ihdr};
    // Reading up to the image data finds damage in the chunks before it (CRCs included).
    spng_exif exif{};
    if (const int code = spng_get_exif(opened.context.get(), &exif); code == 0) {
        opened.header.orientation = exif::OrientationFromExif(
            reinterpret_cast<const std::uint8_t*>(exif.data), exif.length);
    } else if (code != SPNG_ECHUNKAVAIL) {
        return SpngError(code, in);
    }
    return opened;
}

}  // namespace

PictureResult<PictureHeader> MeasurePng(QIODevice& in) {
    auto opened = Open(in);
    if (!opened) {
        return opened.failure<PictureHeader>();
    }
    return opened->header;
}

PictureResult<DecodedPicture> LoadPng(QIODevice& in, const DecodeRequest& request) {
    auto opened = Open(in);
    if (!opened) {
        return opened.failure<DecodedPicture>();
    }
    spng_ctx* context = opened->context.get();
    const spng_ihdr& ihdr = opened->ihdr;
    const std::uint64_t wanted = LeastDataBytes(PixelBytes(ihdr), kMaxDeflateExpansion);
    if (const std::uint64_t present = ImageDataBytes(in, wanted); present < wanted) {
        return FarTooShort(present, ihdr.width, ihdr.height);
    }
    std::size_t bytes = 0;
    if (const int code = spng_decoded_image_size(context, SPNG_FMT_RGBA8, &bytes); code != 0) {
        return SpngError(code, in);
    }
    // Every pixel is written by the decode (or the picture is dropped): no fill beforehand.
    DecodedPicture picture{
        Bitmap32::Uninitialized(opened->header.size.width(), opened->header.size.height()),
        opened->header.size, opened->header.orientation};
    const int width = picture.bitmap.width();
    if (bytes !=
        static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(picture.bitmap.height())) {
        return PictureError::Of(PictureError::Kind::Damaged,
                                QStringLiteral("a decoded size other than the declared one"));
    }
    // RGBA bytes straight into the bitmap's memory, then made opaque in place.
    if (const int code = spng_decode_image(context, picture.bitmap.data(), bytes, SPNG_FMT_RGBA8,
                                           SPNG_DECODE_TRNS);
        code != 0) {
        return SpngError(code, in);
    }
    for (int y = 0; y < picture.bitmap.height(); ++y) {
        std::uint32_t* row = picture.bitmap.row(y);
        ComposeRgbaRow(reinterpret_cast<const std::uint8_t*>(row), width, request.fillArgb, row);
    }
    return picture;
}

}  // namespace vorkel::imaging::png
