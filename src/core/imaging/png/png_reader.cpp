/*
 * Decodes PNG files through libspng, which reads from the QIODevice through a callback, and hands
 * the pixels, made opaque on a fill colour, out either as one bitmap or row by row to a RowSink.
 * Open always runs first: it sets chunk limits, checks the signature, reads the header and any
 * eXIf orientation, and the other functions then decode through its context. Before any pixel
 * buffer exists, CheckBeforeDecode counts the image data bytes from chunk headers and compares
 * libspng's decoded size with the declared one. Stream then takes StreamImageData when FastLayout
 * accepts the picture, libspng's row decode for other non-interlaced pictures, or a whole decode
 * copied row by row for interlaced ones.
 */
#include "core/imaging/png/png_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <spng.h>

#include "core/imaging/data_bounds.h"
#include "core/imaging/exif/exif_orientation.h"
#include "core/imaging/limits.h"
#include "core/imaging/opacity.h"
#include "core/imaging/png/png_image_data.h"

namespace vorkel::imaging::png {
namespace {

// Ancillary chunks (text, ICC profiles) larger than this, or more of them in all, are refused.
constexpr std::size_t kMaxChunkBytes = 16 * 1024 * 1024;
constexpr std::size_t kMaxChunkCacheBytes = 64 * 1024 * 1024;

// Lets the unique_ptr free the libspng context with spng_ctx_free, whether Open fails early or an
// Opened is dropped after decoding.
struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// libspng's read callback; `user` is the QIODevice given in Open. Any short read (fewer bytes, or
// -1 on error) is reported as SPNG_IO_EOF, which SpngError turns into "the file ends early".
int ReadStream(spng_ctx*, void* user, void* destination, std::size_t length) {
    auto* in = static_cast<QIODevice*>(user);
    const auto wanted = static_cast<qint64>(length);
    return in->read(static_cast<char*>(destination), wanted) == wanted ? 0 : SPNG_IO_EOF;
}

// Reads a big-endian 32-bit value, as PNG stores chunk lengths: bytes 00 00 01 00 give 256.
std::uint32_t Big32(const char* p) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           std::uint32_t{b[3]};
}

// Bytes of the picture's pixels, filter bytes not counted (a lower bound, interlaced or not).
std::uint64_t PixelBytes(const spng_ihdr& ihdr) {
    // Bytes a pixel times bit depth over eight, computed in 64 bits. For 100×50 RGB at 8 bits that
    // is 100*50*3*8/8 = 15000; a 10-pixel grey row at 1 bit gives 10/8 = 1, rounded down, hence a
    // lower bound.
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
    // The device position is saved and restored because libspng reads through ReadStream from
    // wherever the device stands.
    const qint64 resume = in.pos();
    const qint64 size = in.size();
    std::uint64_t present = 0;
    bool inImageData = false;
    // Chunks start after the 8-byte signature; counting stops once `enough` bytes are found, so a
    // large file is not walked to its end.
    for (qint64 at = 8; present < enough && at + 8 <= size;) {
        char header[8];
        if (!in.seek(at) || in.read(header, 8) != 8) {
            break;
        }
        const std::uint32_t length = Big32(header);
        if (std::memcmp(header + 4, "IDAT", 4) == 0) {
            inImageData = true;
            // A chunk claiming more than the file holds counts only what is there: with a
            // 1000-byte file and an IDAT at 800 claiming 500 bytes, min(500, 1000 - 800 - 8) = 192
            // is counted.
            present += std::min<std::uint64_t>(length, static_cast<std::uint64_t>(size - at - 8));
        } else if (inImageData || std::memcmp(header + 4, "IEND", 4) == 0) {
            break;  // the image data chunks follow one another
        }
        // Each chunk is its length, type and CRC (12 bytes) plus its data; a length past the
        // file's end moves `at` beyond `size` and ends the loop.
        at += 12 + qint64{length};
    }
    in.seek(resume);
    return present;
}

// Where the first image data chunk begins, from the chunk headers alone; -1 when there is none.
// The device is left where it was.
qint64 FirstImageDataChunk(QIODevice& in) {
    // Walks the chunk headers like ImageDataBytes and returns the offset of the first IDAT's
    // length field, restoring the device position either way.
    const qint64 resume = in.pos();
    const qint64 size = in.size();
    qint64 found = -1;
    for (qint64 at = 8; at + 8 <= size;) {
        char header[8];
        if (!in.seek(at) || in.read(header, 8) != 8) {
            break;
        }
        if (std::memcmp(header + 4, "IDAT", 4) == 0) {
            found = at;
            break;
        }
        at += 12 + qint64{Big32(header)};
    }
    in.seek(resume);
    return found;
}

// libspng's reason, at the byte it had read up to.
PictureError SpngError(int code, const QIODevice& in) {
    using Kind = PictureError::Kind;
    // Running out of bytes is damage, not a libspng fault; the position tells how far the file was
    // read.
    if (code == SPNG_IO_EOF) {
        return PictureError::Of(Kind::Damaged, QStringLiteral("the file ends early"), in.pos());
    }
    // Chunk limits and allocation failures count as too large; every other libspng code counts as
    // damage.
    const Kind kind =
        code == SPNG_ECHUNK_LIMITS || code == SPNG_EMEM ? Kind::TooLarge : Kind::Damaged;
    return PictureError::Of(kind, QString::fromUtf8(spng_strerror(code)), in.pos());
}

// The state Open leaves for decoding: the libspng context already past the chunks before the image
// data, the size and orientation (kUpright unless eXIf says otherwise), and the raw header for the
// later checks.
struct Opened {
    Context context;
    PictureHeader header;
    spng_ihdr ihdr{};
};

PictureResult<Opened> Open(QIODevice& in) {
    Context context(spng_ctx_new(0));
    // The seek to 0 is needed since libspng reads from the device's current position; the chunk
    // limits bound each ancillary chunk and their cached total.
    if (!context || !in.seek(0) || spng_set_png_stream(context.get(), &ReadStream, &in) != 0 ||
        spng_set_chunk_limits(context.get(), kMaxChunkBytes, kMaxChunkCacheBytes) != 0) {
        return PictureError::Of(PictureError::Kind::Unreadable, in.errorString());
    }
    // peek does not move the device, so libspng still reads the signature itself.
    if (!in.peek(8).startsWith("\x89PNG\r\n\x1A\n")) {
        return PictureError::Of(PictureError::Kind::Damaged, QStringLiteral("not a PNG file"), 0);
    }
    spng_ihdr ihdr{};
    if (const int code = spng_get_ihdr(context.get(), &ihdr); code != 0) {
        return SpngError(code, in);
    }
    // The declared size is refused here, before anything is allocated for the picture.
    if (auto error = DeclaredSizeError(ihdr.width, ihdr.height)) {
        return *error;
    }
    Opened opened{std::move(context),
                  {QSize(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height)), kUpright},
                  ihdr};
    // Reading up to the image data finds damage in the chunks before it (CRCs included).
    spng_exif exif{};
    // SPNG_ECHUNKAVAIL means there is no eXIf chunk, which leaves the orientation upright rather
    // than failing.
    if (const int code = spng_get_exif(opened.context.get(), &exif); code == 0) {
        opened.header.orientation = exif::OrientationFromExif(
            reinterpret_cast<const std::uint8_t*>(exif.data), exif.length);
    } else if (code != SPNG_ECHUNKAVAIL) {
        return SpngError(code, in);
    }
    return opened;
}

}  // namespace

// Reads only up to the image data; any failure from Open is passed on as a PictureHeader result.
PictureResult<PictureHeader> MeasurePng(QIODevice& in) {
    auto opened = Open(in);
    if (!opened) {
        return opened.failure<PictureHeader>();
    }
    return opened->header;
}

namespace {

// The failure given when the bitmap or the sink's storage cannot be created.
PictureError NotCreated() {
    return PictureError::Of(PictureError::Kind::TooLarge, QStringLiteral("not enough memory"));
}

// An interlaced picture decoded whole (its passes fill the whole picture), made opaque.
PictureResult<Bitmap32> DecodeInterlaced(spng_ctx* context, QIODevice& in, QSize size,
                                         std::size_t bytes, std::uint32_t fillArgb) {
    // Every pixel is written by the decode (or the picture is dropped): no fill beforehand.
    Bitmap32 whole = Bitmap32::Uninitialized(size.width(), size.height());
    // An empty bitmap is taken as a failed allocation.
    if (whole.isEmpty()) {
        return NotCreated();
    }
    // SPNG_DECODE_TRNS turns a colour key or palette transparency into RGBA alpha; `bytes` equals
    // width*4*height, checked in CheckBeforeDecode, so it fills the bitmap exactly.
    if (const int code =
            spng_decode_image(context, whole.data(), bytes, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        code != 0) {
        return SpngError(code, in);
    }
    // Each row is read as RGBA bytes and overwritten in the same memory with its composed 32-bit
    // pixels, four bytes a pixel either way.
    for (int y = 0; y < size.height(); ++y) {
        std::uint32_t* row = whole.row(y);
        ComposeRgbaRow(reinterpret_cast<const std::uint8_t*>(row), size.width(), fillArgb, row);
    }
    return whole;
}

// Rows straight from libspng's progressive decode: RGBA bytes into the sink's row, made opaque
// in place.
bool StreamRows(spng_ctx* context, QIODevice& in, QSize size, std::uint32_t fillArgb, RowSink& sink,
                PictureError& failure) {
    if (!sink.start(size, size)) {
        failure = NotCreated();
        return false;
    }
    // A null buffer with SPNG_DECODE_PROGRESSIVE only starts the decode; rows are then pulled one
    // at a time with spng_decode_row.
    if (const int code = spng_decode_image(context, nullptr, 0, SPNG_FMT_RGBA8,
                                           SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
        code != 0) {
        failure = SpngError(code, in);
        return false;
    }
    const auto rowBytes = static_cast<std::size_t>(size.width()) * 4;
    for (int y = 0; y < size.height(); ++y) {
        std::uint32_t* row = sink.rowBuffer(y);
        const int code = spng_decode_row(context, row, rowBytes);
        const bool last = y + 1 == size.height();
        // SPNG_EOI comes with the last row and is accepted only there; on an earlier row it is
        // reported as SPNG_EINTERNAL.
        if (code != 0 && (code != SPNG_EOI || !last)) {
            failure = SpngError(code == SPNG_EOI ? SPNG_EINTERNAL : code, in);
            return false;
        }
        ComposeRgbaRow(reinterpret_cast<const std::uint8_t*>(row), size.width(), fillArgb, row);
        // The count of rows ready, so the sink may use rows 0 to y.
        sink.rowsReady(y + 1);
    }
    return true;
}

// The checks LoadPng makes before it allocates the picture; the decoded size in bytes.
PictureResult<std::size_t> CheckBeforeDecode(const Opened& opened, QIODevice& in) {
    const spng_ihdr& ihdr = opened.ihdr;
    // The least image data bytes that could hold the pixels given the largest deflate expansion;
    // fewer present means the data is far too short, refused before any pixel buffer is made.
    const std::uint64_t wanted = LeastDataBytes(PixelBytes(ihdr), kMaxDeflateExpansion);
    if (const std::uint64_t present = ImageDataBytes(in, wanted); present < wanted) {
        return FarTooShort(present, ihdr.width, ihdr.height);
    }
    std::size_t bytes = 0;
    if (const int code = spng_decoded_image_size(opened.context.get(), SPNG_FMT_RGBA8, &bytes);
        code != 0) {
        return SpngError(code, in);
    }
    const QSize size = opened.header.size;
    // The RGBA8 size libspng computes must match the declared size, since DecodeInterlaced and the
    // sinks assume width*4*height bytes.
    if (bytes !=
        static_cast<std::size_t>(size.width()) * 4 * static_cast<std::size_t>(size.height())) {
        return PictureError::Of(PictureError::Kind::Damaged,
                                QStringLiteral("a decoded size other than the declared one"));
    }
    return bytes;
}

// The layout for StreamImageData when it takes the picture: 8 bits a sample, not interlaced, no
// transparent colour key (grey or RGB with tRNS), a palette present where one is needed.
std::optional<ImageDataLayout> FastLayout(const Opened& opened, QIODevice& in,
                                          std::uint32_t fillArgb) {
    spng_ctx* context = opened.context.get();
    const spng_ihdr& ihdr = opened.ihdr;
    // Anything other than 8 bits a sample, not interlaced, goes to libspng.
    if (ihdr.bit_depth != 8 || ihdr.interlace_method != 0) {
        return std::nullopt;
    }
    ImageDataLayout layout;
    layout.size = opened.header.size;
    spng_trns trns{};
    const bool hasTrns = spng_get_trns(context, &trns) == 0;
    switch (ihdr.color_type) {
        case SPNG_COLOR_TYPE_GRAYSCALE:
            layout.channels = 1;
            break;
        case SPNG_COLOR_TYPE_TRUECOLOR:
            layout.channels = 3;
            break;
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
            layout.channels = 2;
            break;
        case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
            layout.channels = 4;
            break;
        case SPNG_COLOR_TYPE_INDEXED:
            layout.channels = 1;
            layout.palette = true;
            break;
        default:
            return std::nullopt;
    }
    if (hasTrns && (ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE ||
                    ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR)) {
        // Grey or RGB with tRNS is a colour key, which the fast path does not apply.
        return std::nullopt;  // libspng shows the colour key
    }
    if (layout.palette) {
        spng_plte plte{};
        if (spng_get_plte(context, &plte) != 0) {
            return std::nullopt;
        }
        // Zeroed first, so entries past the palette's end are black; alpha is 255 unless tRNS
        // gives one. With 16 entries and 4 tRNS alphas, entries 0–3 take those alphas, 4–15 are
        // opaque, 16–255 opaque black.
        std::uint8_t rgba[256 * 4] = {};
        for (std::uint32_t i = 0; i < 256; ++i) {
            if (i < plte.n_entries) {
                rgba[4 * i] = plte.entries[i].red;
                rgba[4 * i + 1] = plte.entries[i].green;
                rgba[4 * i + 2] = plte.entries[i].blue;
            }
            rgba[4 * i + 3] = hasTrns && i < trns.n_type3_entries ? trns.type3_alpha[i] : 255;
        }
        // The 256 entries are composed on the fill colour once, so the fast path maps each index
        // straight to ARGB.
        ComposeRgbaRow(rgba, 256, fillArgb, layout.paletteArgb.data());
    }
    layout.firstChunk = FirstImageDataChunk(in);
    if (layout.firstChunk < 0) {
        return std::nullopt;
    }
    return layout;
}

bool Stream(const Opened& opened, QIODevice& in, std::uint32_t fillArgb, RowSink& sink,
            PictureError& failure, ImageDataDecoder decoder) {
    // These checks run for every path, before the sink is started.
    const auto bytes = CheckBeforeDecode(opened, in);
    if (!bytes) {
        failure = bytes.error();
        return false;
    }
    const QSize size = opened.header.size;
    // With ImageDataDecoder::Libspng the fast path is skipped; FastLayout's nullopt also falls
    // through to libspng.
    if (decoder == ImageDataDecoder::Fastest) {
        if (const auto layout = FastLayout(opened, in, fillArgb)) {
            return StreamImageData(in, *layout, fillArgb, sink, failure);
        }
    }
    if (opened.ihdr.interlace_method == 0) {
        return StreamRows(opened.context.get(), in, size, fillArgb, sink, failure);
    }
    // An interlaced picture is decoded whole before the sink starts, so damage found in it fails
    // with no rows handed on.
    const auto whole = DecodeInterlaced(opened.context.get(), in, size, *bytes, fillArgb);
    if (!whole) {
        failure = whole.error();
        return false;
    }
    if (!sink.start(size, size)) {
        failure = NotCreated();
        return false;
    }
    const auto rowBytes = static_cast<std::size_t>(size.width()) * sizeof(std::uint32_t);
    for (int y = 0; y < size.height(); ++y) {
        std::memcpy(sink.rowBuffer(y), whole->row(y), rowBytes);
        sink.rowsReady(y + 1);
    }
    return true;
}

}  // namespace

bool StreamPng(QIODevice& in, std::uint32_t fillArgb, RowSink& sink, PictureError* failure,
               ImageDataDecoder decoder) {
    PictureError error;
    auto opened = Open(in);
    if (opened && Stream(*opened, in, fillArgb, sink, error, decoder)) {
        return true;
    }
    // A failure in Open comes from the Opened result; only a failure in Stream fills `error`.
    if (failure != nullptr) {
        *failure = opened ? std::move(error) : opened.error();
    }
    return false;
}

// An interlaced picture keeps the bitmap DecodeInterlaced made; any other streams into a
// BitmapRowSink with the fastest decoder and takes its bitmap.
PictureResult<DecodedPicture> LoadPng(QIODevice& in, const DecodeRequest& request) {
    auto opened = Open(in);
    if (!opened) {
        return opened.failure<DecodedPicture>();
    }
    const PictureHeader header = opened->header;
    if (opened->ihdr.interlace_method != 0) {
        // Decoded whole anyway: kept as it is, without a copy.
        const auto bytes = CheckBeforeDecode(*opened, in);
        if (!bytes) {
            return bytes.failure<DecodedPicture>();
        }
        auto whole =
            DecodeInterlaced(opened->context.get(), in, header.size, *bytes, request.fillArgb);
        if (!whole) {
            return whole.failure<DecodedPicture>();
        }
        return DecodedPicture{std::move(*whole), header.size, header.orientation};
    }
    BitmapRowSink sink;
    PictureError failure;
    if (!Stream(*opened, in, request.fillArgb, sink, failure, ImageDataDecoder::Fastest)) {
        return failure;
    }
    return DecodedPicture{sink.take(), header.size, header.orientation};
}

}  // namespace vorkel::imaging::png
