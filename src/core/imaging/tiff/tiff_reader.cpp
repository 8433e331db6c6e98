#include "core/imaging/tiff/tiff_reader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include <tiffio.h>

#include "core/imaging/cpu_deadline.h"
#include "core/imaging/data_bounds.h"
#include "core/imaging/limits.h"
#include "core/imaging/opacity.h"
#include "core/imaging/tiff/tiff_library.h"

namespace vorkel::imaging::tiff {
namespace {

// The codec's functions; called only after Tiff() found them where the file is opened.
const TiffFunctions& Lib() {
    return *Tiff();
}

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

// The name libtiff knows the file by (and starts its messages with).
constexpr const char* kName = "picture";

// libtiff's first error message for a file (the later ones follow from it).
struct Messages {
    QString first;
};

__attribute__((format(printf, 4, 0))) int KeepFirstError(TIFF*, void* user, const char*,
                                                         const char* format, va_list arguments) {
    auto* messages = static_cast<Messages*>(user);
    if (messages->first.isEmpty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        messages->first = QString::fromUtf8(text);
        // Messages start with the file's name, here the one given to TIFFClientOpenExt.
        const QString prefix = QLatin1String(kName) + QLatin1String(": ");
        if (messages->first.startsWith(prefix)) {
            messages->first.remove(0, prefix.size());
        }
    }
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

// Why the strips or tiles the file holds cannot give the picture it declares, decided from the
// directory before anything is allocated: a strip or tile larger than libtiff will allocate (it
// would read none of them), or data far too short for the declared size (the strips' bytes inside
// the file fewer than LeastDataBytes at the compression's highest ratio). Nothing when they can.
std::optional<PictureError> DataError(TIFF* tiff, QSize size, std::uint64_t fileSize) {
    const bool tiled = Lib().TIFFIsTiled(tiff) != 0;
    const std::uint64_t pieceBytes =
        tiled ? Lib().TIFFTileSize64(tiff) : Lib().TIFFStripSize64(tiff);
    if (pieceBytes == 0 || pieceBytes > std::uint64_t{kMaxSingleAllocation}) {
        return PictureError::Of(PictureError::Kind::TooLarge,
                                QStringLiteral("a %1 of %2 bytes")
                                    .arg(tiled ? QStringLiteral("tile") : QStringLiteral("strip"))
                                    .arg(pieceBytes));
    }
    std::uint16_t compression = COMPRESSION_NONE;
    Lib().TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    // No strip of a compression libtiff does not decode would be read.
    if (Lib().TIFFIsCODECConfigured(compression) != 1) {
        return PictureError::Of(PictureError::Kind::Unsupported,
                                QStringLiteral("compression scheme %1").arg(compression));
    }
    const auto expansion = MaxExpansion(compression);
    if (!expansion) {
        return std::nullopt;
    }
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint16_t samples = 1;
    Lib().TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    Lib().TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const std::uint32_t pieces =
        tiled ? Lib().TIFFNumberOfTiles(tiff) : Lib().TIFFNumberOfStrips(tiff);
    // The bytes of one plane: every sample when they are stored together, one when in planes
    // (the data of all planes is counted against it, so this only errs towards reading).
    const std::uint64_t planePieces =
        planar == PLANARCONFIG_SEPARATE ? pieces / std::max<std::uint16_t>(samples, 1) : pieces;
    const std::uint64_t needed =
        tiled ? pieceBytes * planePieces
              : Lib().TIFFVStripSize64(tiff, static_cast<std::uint32_t>(size.height()));
    const std::uint64_t wanted = LeastDataBytes(needed, *expansion);
    std::uint64_t present = 0;
    for (std::uint32_t i = 0; i < pieces && present < wanted; ++i) {
        int error = 0;
        const std::uint64_t offset = Lib().TIFFGetStrileOffsetWithErr(tiff, i, &error);
        const std::uint64_t bytes =
            error == 0 ? Lib().TIFFGetStrileByteCountWithErr(tiff, i, &error) : 0;
        if (error == 0 && offset < fileSize) {
            present += std::min(bytes, fileSize - offset);
        }
    }
    // Strips may overlap (several at one offset): the data cannot be more than the file.
    present = std::min(present, fileSize);
    if (needed == 0 || present < wanted) {
        return FarTooShort(present, size.width(), size.height());
    }
    return std::nullopt;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { Lib().TIFFClose(tiff); }
};
using TiffPointer = std::unique_ptr<TIFF, TiffCloser>;

struct Opened {
    std::unique_ptr<Messages> messages;  // outlives the TIFF, whose error handler fills it
    TiffPointer tiff;
    PictureHeader header;

    PictureError damaged(const char* what) const {
        return PictureError::Of(PictureError::Kind::Damaged, messages->first.isEmpty()
                                                                 ? QString::fromUtf8(what)
                                                                 : messages->first);
    }
};

PictureResult<Opened> Open(QIODevice& in) {
    QString whyNot;
    if (Tiff(&whyNot) == nullptr) {
        return CodecUnavailable(whyNot);
    }
    using Kind = PictureError::Kind;
    if (!in.seek(0)) {
        return PictureError::Of(Kind::Unreadable, in.errorString());
    }
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(
        Lib().TIFFOpenOptionsAlloc(), Lib().TIFFOpenOptionsFree);
    if (!options) {
        return PictureError::Of(Kind::TooLarge, QStringLiteral("out of memory"));
    }
    Opened opened{std::make_unique<Messages>(), nullptr, {}};
    Lib().TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAllocation);
    Lib().TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &KeepFirstError, opened.messages.get());
    Lib().TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &Quiet, nullptr);
    // "m": no memory mapping (the device is read through the procedures).
    opened.tiff.reset(Lib().TIFFClientOpenExt(kName, "rm", &in, &Read, &Write, &Seek, &Close, &Size,
                                              nullptr, nullptr, options.get()));
    if (!opened.tiff) {
        return opened.damaged("not a TIFF libtiff reads");
    }
    TIFF* tiff = opened.tiff.get();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (Lib().TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        Lib().TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1) {
        return opened.damaged("no image width or length");
    }
    if (auto error = DeclaredSizeError(width, height)) {
        return *error;
    }
    const QSize size(static_cast<int>(width), static_cast<int>(height));
    char message[1024] = {};
    if (Lib().TIFFRGBAImageOK(tiff, message) != 1) {
        return PictureError::Of(Kind::Unsupported, QString::fromUtf8(message));
    }
    if (auto error = DataError(tiff, size, static_cast<std::uint64_t>(in.size()))) {
        return *error;
    }
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    Lib().TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    opened.header = {size, ValidOrientation(orientation)};
    return opened;
}

// Rows decoded in one call: whole strips (or rows of tiles), at least 64 rows.
std::uint32_t BandRows(TIFF* tiff, std::uint32_t height) {
    std::uint32_t unit = 0;
    if (Lib().TIFFIsTiled(tiff) != 0) {
        Lib().TIFFGetField(tiff, TIFFTAG_TILELENGTH, &unit);
    } else {
        Lib().TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &unit);
    }
    unit = std::clamp<std::uint32_t>(unit, 1, std::max<std::uint32_t>(height, 1));
    constexpr std::uint32_t kLeastRows = 64;
    return unit >= kLeastRows ? unit : (kLeastRows + unit - 1) / unit * unit;
}

}  // namespace

PictureResult<PictureHeader> MeasureTiff(QIODevice& in) {
    const auto opened = Open(in);
    if (!opened) {
        return opened.failure<PictureHeader>();
    }
    return opened->header;
}

PictureResult<DecodedPicture> LoadTiff(QIODevice& in, const DecodeRequest& request) {
    const auto opened = Open(in);
    if (!opened) {
        return opened.failure<DecodedPicture>();
    }
    char message[1024] = {};
    TIFFRGBAImage image{};
    if (Lib().TIFFRGBAImageBegin(&image, opened->tiff.get(), 0, message) != 1) {
        return PictureError::Of(PictureError::Kind::Unsupported, QString::fromUtf8(message));
    }
    // Rows as stored, top first: the orientation is applied by the caller, for all formats alike.
    image.orientation = ORIENTATION_TOPLEFT;
    image.req_orientation = ORIENTATION_TOPLEFT;
    const QSize size = opened->header.size;
    DecodedPicture picture{Bitmap32(size.width(), size.height()), size, opened->header.orientation};
    // Packed R, G, B, A bytes (premultiplied) straight into the bitmap's memory, a band of rows
    // at a time, so that a file that makes libtiff work long is given up between bands.
    const auto width = static_cast<std::uint32_t>(size.width());
    const auto height = static_cast<std::uint32_t>(size.height());
    const std::uint32_t band = BandRows(opened->tiff.get(), height);
    const CpuDeadline deadline = CpuDeadline::After(request.cpuBudget);
    int ok = 1;
    bool tooSlow = false;
    for (std::uint32_t top = 0; top < height && ok == 1; top += band) {
        if (deadline.passed()) {
            tooSlow = true;
            break;
        }
        image.row_offset = static_cast<int>(top);
        image.col_offset = 0;
        ok = Lib().TIFFRGBAImageGet(&image, picture.bitmap.row(static_cast<int>(top)), width,
                                    std::min(band, height - top));
    }
    Lib().TIFFRGBAImageEnd(&image);
    if (tooSlow) {
        return TooSlow();
    }
    if (ok != 1) {
        return opened->damaged("pixels libtiff could not decode");
    }
    for (int y = 0; y < size.height(); ++y) {
        std::uint32_t* row = picture.bitmap.row(y);
        ComposePremultipliedRgbaRow(reinterpret_cast<const std::uint8_t*>(row), size.width(),
                                    request.fillArgb, row);
    }
    return picture;
}

}  // namespace vorkel::imaging::tiff
