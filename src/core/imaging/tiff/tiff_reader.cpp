#include "core/imaging/tiff/tiff_reader.h"

#include <algorithm>
#include <cstdarg>
#include <memory>

#include <tiffio.h>

#include "core/imaging/data_bounds.h"
#include "core/imaging/limits.h"
#include "core/imaging/opacity.h"

namespace vorkel::imaging::tiff {
namespace {

// Largest single allocation libtiff may make for one strip or tile.
constexpr tmsize_t kMaxSingleAllocation = 256 * 1024 * 1024;

QIODevice& Device(thandle_t handle) {
    return *static_cast<QIODevice*>(handle);
}

tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
    return static_cast<tmsize_t>(Device(handle).read(static_cast<char*>(buffer), size));
}

tmsize_t Write(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    QIODevice& in = Device(handle);
    qint64 base = 0;
    if (whence == SEEK_CUR) {
        base = in.pos();
    } else if (whence == SEEK_END) {
        base = in.size();
    }
    const qint64 target = base + static_cast<qint64>(offset);
    if (target < 0 || !in.seek(target)) {
        return static_cast<toff_t>(-1);
    }
    return static_cast<toff_t>(target);
}

int Close(thandle_t) {
    return 0;
}

toff_t Size(thandle_t handle) {
    return static_cast<toff_t>(Device(handle).size());
}

int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;  // handled: libtiff prints nothing
}

// Most bytes of pixels one byte of data can give under each compression; nothing where there is
// no sound bound (JPEG: arithmetic coding and progressive end-of-band runs; CCITT fax codes a blank
// row in one bit; ZSTD, LZMA, WebP...).
std::optional<std::uint64_t> MaxExpansion(std::uint16_t compression) {
    switch (compression) {
        case COMPRESSION_NONE:
            return 1;
        case COMPRESSION_PACKBITS:
            return 64;  // two bytes repeat one byte 128 times
        case COMPRESSION_LZW:
            return 4600;  // a code of at least 9 bits stands for at most 5119 bytes
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE:
            return kMaxDeflateExpansion;
        default:
            return std::nullopt;
    }
}

// Whether the strips or tiles the file holds can give the picture it declares, decided from the
// directory before anything is allocated. Refused: a strip or tile larger than libtiff will
// allocate (it would read none of them), and data far too short for the declared size (the
// strips' bytes inside the file fewer than LeastDataBytes at the compression's highest ratio).
bool DataCanCover(TIFF* tiff, std::uint32_t height, std::uint64_t fileSize) {
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const std::uint64_t pieceBytes = tiled ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
    if (pieceBytes == 0 || pieceBytes > std::uint64_t{kMaxSingleAllocation}) {
        return false;
    }
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const auto expansion = MaxExpansion(compression);
    if (!expansion) {
        return true;
    }
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint16_t samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const std::uint32_t pieces = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    // The bytes of one plane: every sample when they are stored together, one when in planes
    // (the data of all planes is counted against it, so this only errs towards reading).
    const std::uint64_t planePieces =
        planar == PLANARCONFIG_SEPARATE ? pieces / std::max<std::uint16_t>(samples, 1) : pieces;
    const std::uint64_t needed = tiled ? pieceBytes * planePieces : TIFFVStripSize64(tiff, height);
    if (needed == 0) {
        return false;
    }
    const std::uint64_t wanted = LeastDataBytes(needed, *expansion);
    std::uint64_t present = 0;
    for (std::uint32_t i = 0; i < pieces; ++i) {
        int error = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, i, &error);
        const std::uint64_t bytes = error == 0 ? TIFFGetStrileByteCountWithErr(tiff, i, &error) : 0;
        if (error != 0 || offset >= fileSize) {
            continue;
        }
        present += std::min(bytes, fileSize - offset);
        if (present >= wanted) {
            return true;
        }
    }
    return false;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffPointer = std::unique_ptr<TIFF, TiffCloser>;

struct Opened {
    TiffPointer tiff;
    PictureHeader header;
};

std::optional<Opened> Open(QIODevice& in) {
    if (!in.seek(0)) {
        return std::nullopt;
    }
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         &TIFFOpenOptionsFree);
    if (!options) {
        return std::nullopt;
    }
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &Quiet, nullptr);
    // "m": no memory mapping (the device is read through the procedures).
    TiffPointer tiff(TIFFClientOpenExt("picture", "rm", &in, &Read, &Write, &Seek, &Close, &Size,
                                       nullptr, nullptr, options.get()));
    if (!tiff) {
        return std::nullopt;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    char message[1024];
    if (TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) != 1 || width == 0 || height == 0 ||
        std::int64_t{width} * height > kMaxDecodedPixels ||
        TIFFRGBAImageOK(tiff.get(), message) != 1 ||
        !DataCanCover(tiff.get(), height, static_cast<std::uint64_t>(in.size()))) {
        return std::nullopt;
    }
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    return Opened{
        std::move(tiff),
        {QSize(static_cast<int>(width), static_cast<int>(height)), ValidOrientation(orientation)}};
}

}  // namespace

std::optional<PictureHeader> MeasureTiff(QIODevice& in) {
    const auto opened = Open(in);
    return opened ? std::optional(opened->header) : std::nullopt;
}

std::optional<DecodedPicture> LoadTiff(QIODevice& in, const DecodeRequest& request) {
    const auto opened = Open(in);
    if (!opened) {
        return std::nullopt;
    }
    char message[1024];
    TIFFRGBAImage image{};
    if (TIFFRGBAImageBegin(&image, opened->tiff.get(), 0, message) != 1) {
        return std::nullopt;
    }
    // Rows as stored, top first: the orientation is applied by the caller, for all formats alike.
    image.orientation = ORIENTATION_TOPLEFT;
    image.req_orientation = ORIENTATION_TOPLEFT;
    const QSize size = opened->header.size;
    DecodedPicture picture{Bitmap32(size.width(), size.height()), size, opened->header.orientation};
    // Packed R, G, B, A bytes (premultiplied) straight into the bitmap's memory.
    const int ok =
        TIFFRGBAImageGet(&image, picture.bitmap.data(), static_cast<std::uint32_t>(size.width()),
                         static_cast<std::uint32_t>(size.height()));
    TIFFRGBAImageEnd(&image);
    if (ok != 1) {
        return std::nullopt;
    }
    for (int y = 0; y < size.height(); ++y) {
        std::uint32_t* row = picture.bitmap.row(y);
        ComposePremultipliedRgbaRow(reinterpret_cast<const std::uint8_t*>(row), size.width(),
                                    request.fillArgb, row);
    }
    return picture;
}

}  // namespace vorkel::imaging::tiff
