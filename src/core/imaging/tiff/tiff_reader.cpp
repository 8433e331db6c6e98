#include "core/imaging/tiff/tiff_reader.h"

#include <cstdarg>
#include <memory>

#include <tiffio.h>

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
        TIFFRGBAImageOK(tiff.get(), message) != 1) {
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
