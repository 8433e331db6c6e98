#include "core/imaging/webp/webp_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include <webp/decode.h>
#include <webp/demux.h>

#include "core/imaging/exif/exif_orientation.h"
#include "core/imaging/jpeg/jpeg_reader.h"
#include "core/imaging/limits.h"
#include "core/imaging/opacity.h"
#include "core/imaging/webp/webp_library.h"

namespace vorkel::imaging::webp {
namespace {

// The codec's functions; called only after Webp() found them where the file is opened.
const WebpFunctions& Lib() {
    return *Webp();
}

// A WebP file is read whole to be decoded (libwebp decodes from memory); larger is refused. A
// 16383 x 16383 lossless picture of noise stays below it.
constexpr qint64 kMaxFileBytes = 1024LL * 1024 * 1024;
// An EXIF chunk larger than this is not read.
constexpr std::uint32_t kMaxExifBytes = 1024 * 1024;
// Chunks looked at for the EXIF chunk.
constexpr int kMaxChunks = 64;
// Bytes that hold the RIFF header and the first chunk's header and frame size.
constexpr qint64 kHeadBytes = 64;

// Bytes B, G, R, A: on a little-endian machine exactly a row of 0xAARRGGBB.
constexpr WEBP_CSP_MODE kArgb32 =
    std::endian::native == std::endian::little ? MODE_BGRA : MODE_ARGB;

std::uint32_t Little32(const char* p) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
           (std::uint32_t{b[3]} << 24);
}

const std::uint8_t* Bytes(const QByteArray& data) {
    return reinterpret_cast<const std::uint8_t*>(data.constData());
}

// The EXIF chunk's orientation, walking the chunk headers from the first chunk after "WEBP".
Orientation ReadOrientation(QIODevice& in, std::uint32_t riffEnd) {
    qint64 at = 12;
    for (int i = 0; i < kMaxChunks && at + 8 <= riffEnd; ++i) {
        char header[8];
        if (!in.seek(at) || in.read(header, 8) != 8) {
            break;
        }
        const std::uint32_t size = Little32(header + 4);
        if (std::memcmp(header, "EXIF", 4) == 0) {
            if (size > kMaxExifBytes) {
                break;
            }
            const QByteArray exif = in.read(size);
            return exif::OrientationFromExif(Bytes(exif), static_cast<std::size_t>(exif.size()));
        }
        at += 8 + qint64{size} + (size & 1);
    }
    return kUpright;
}

// Bytes of the file's first chunk `fourcc` (what the file holds of it when cut short); nothing
// when there is none among the first chunks.
std::optional<std::uint64_t> ChunkBytes(const QByteArray& data, const char* fourcc) {
    qint64 at = 12;
    for (int i = 0; i < kMaxChunks && at + 8 <= data.size(); ++i) {
        const std::uint32_t size = Little32(data.constData() + at + 4);
        if (std::memcmp(data.constData() + at, fourcc, 4) == 0) {
            return std::min(std::uint64_t{size}, static_cast<std::uint64_t>(data.size() - at - 8));
        }
        at += 8 + qint64{size} + (size & 1);
    }
    return std::nullopt;
}

// Least bytes of a lossy (VP8) frame of `size`. A WebP frame is a key frame: it codes the
// prediction modes of every 16 x 16 macroblock with fixed probabilities, 3.4 bits at the least
// (luma DC 2.57, chroma DC 0.85), and libwebp's encoder spends 3.66 bits a macroblock on one
// colour at 16383 x 16383 (quality 0). One bit a macroblock is asked for, well below both.
// A lossless (VP8L) frame has no such bound: with one symbol in each prefix code a pixel costs
// no bits, and libwebp's encoder at its fastest writes one colour of any size in 38 bytes.
// Lossless data cut short stops libwebp at the first missing bits, before it fills its buffer.
std::uint64_t LeastLossyBytes(QSize size) {
    const auto macroblocks = [](int side) { return (static_cast<std::uint64_t>(side) + 15) / 16; };
    return (macroblocks(size.width()) * macroblocks(size.height()) + 7) / 8;
}

// libwebp's status as a reason.
PictureError WebpError(VP8StatusCode status) {
    using Kind = PictureError::Kind;
    switch (status) {
        case VP8_STATUS_OUT_OF_MEMORY:
            return PictureError::Of(Kind::TooLarge, QStringLiteral("out of memory"));
        case VP8_STATUS_UNSUPPORTED_FEATURE:
            return PictureError::Of(Kind::Unsupported, QStringLiteral("a WebP feature libwebp "
                                                                      "does not read"));
        case VP8_STATUS_NOT_ENOUGH_DATA:
            return PictureError::Of(Kind::Damaged, QStringLiteral("the file ends early"));
        case VP8_STATUS_INVALID_PARAM:
            return PictureError::Of(Kind::Damaged, QStringLiteral("invalid parameters"));
        default:
            return PictureError::Of(Kind::Damaged, QStringLiteral("libwebp finds the data "
                                                                  "damaged"));
    }
}

PictureResult<PictureHeader> ReadHeader(QIODevice& in, WebPBitstreamFeatures* features) {
    QString whyNot;
    if (Webp(&whyNot) == nullptr) {
        return CodecUnavailable(whyNot);
    }
    if (!in.seek(0)) {
        return PictureError::Of(PictureError::Kind::Unreadable, in.errorString());
    }
    const QByteArray head = in.read(kHeadBytes);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WEBP") {
        return PictureError::Of(PictureError::Kind::Damaged, QStringLiteral("not a WebP file"), 0);
    }
    if (const VP8StatusCode status = Lib().WebPGetFeaturesInternal(
            Bytes(head), static_cast<std::size_t>(head.size()), features, WEBP_DECODER_ABI_VERSION);
        status != VP8_STATUS_OK) {
        return WebpError(status);
    }
    if (features->width <= 0 || features->height <= 0) {
        return *DeclaredSizeError(features->width, features->height);  // damaged
    }
    PictureHeader header{QSize(features->width, features->height), kUpright};
    // VP8X: flag 0x08 says an EXIF chunk follows.
    if (head.size() >= 21 && std::memcmp(head.constData() + 12, "VP8X", 4) == 0 &&
        (static_cast<std::uint8_t>(head[20]) & 0x08) != 0) {
        header.orientation = ReadOrientation(in, Little32(head.constData() + 4) + 8);
    }
    return header;
}

struct AnimDecoderDeleter {
    void operator()(WebPAnimDecoder* decoder) const { Lib().WebPAnimDecoderDelete(decoder); }
};

// The first frame of an animation as shown (composed on the canvas by libwebp); the reason when
// it is not.
std::optional<PictureError> DecodeFirstFrame(const QByteArray& data, Bitmap32& bitmap) {
    const PictureError damaged =
        PictureError::Of(PictureError::Kind::Damaged, QStringLiteral("an animation libwebp does "
                                                                     "not decode"));
    WebPAnimDecoderOptions options;
    if (!Lib().WebPAnimDecoderOptionsInitInternal(&options, WEBP_DEMUX_ABI_VERSION)) {
        return damaged;
    }
    options.color_mode = kArgb32;
    options.use_threads = 0;
    WebPData webpData{Bytes(data), static_cast<std::size_t>(data.size())};
    std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(
        Lib().WebPAnimDecoderNewInternal(&webpData, &options, WEBP_DEMUX_ABI_VERSION));
    WebPAnimInfo info;
    if (!decoder || !Lib().WebPAnimDecoderGetInfo(decoder.get(), &info) ||
        static_cast<int>(info.canvas_width) != bitmap.width() ||
        static_cast<int>(info.canvas_height) != bitmap.height()) {
        return damaged;
    }
    std::uint8_t* frame = nullptr;
    int timestamp = 0;
    if (!Lib().WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp) || frame == nullptr) {
        return damaged;
    }
    std::memcpy(
        bitmap.data(), frame,
        static_cast<std::size_t>(bitmap.width()) * 4 * static_cast<std::size_t>(bitmap.height()));
    return std::nullopt;
}

std::optional<PictureError> DecodeStill(const QByteArray& data, Bitmap32& bitmap, QSize full) {
    WebPDecoderConfig config;
    if (!Lib().WebPInitDecoderConfigInternal(&config, WEBP_DECODER_ABI_VERSION)) {
        return WebpError(VP8_STATUS_INVALID_PARAM);
    }
    if (bitmap.width() != full.width() || bitmap.height() != full.height()) {
        config.options.use_scaling = 1;
        config.options.scaled_width = bitmap.width();
        config.options.scaled_height = bitmap.height();
    }
    config.options.use_threads = 1;  // the in-loop filter on a second thread: the same pixels
    config.output.colorspace = kArgb32;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(bitmap.data());
    config.output.u.RGBA.stride = bitmap.width() * 4;
    config.output.u.RGBA.size =
        static_cast<std::size_t>(bitmap.width()) * 4 * static_cast<std::size_t>(bitmap.height());
    const VP8StatusCode status =
        Lib().WebPDecode(Bytes(data), static_cast<std::size_t>(data.size()), &config);
    Lib().WebPFreeDecBuffer(&config.output);
    return status == VP8_STATUS_OK ? std::nullopt : std::optional(WebpError(status));
}

}  // namespace

PictureResult<PictureHeader> MeasureWebp(QIODevice& in) {
    WebPBitstreamFeatures features;
    return ReadHeader(in, &features);
}

PictureResult<DecodedPicture> LoadWebp(QIODevice& in, const DecodeRequest& request) {
    using Kind = PictureError::Kind;
    WebPBitstreamFeatures features;
    const auto header = ReadHeader(in, &features);
    if (!header) {
        return header.failure<DecodedPicture>();
    }
    if (in.size() > kMaxFileBytes) {
        return PictureError::Of(Kind::TooLarge,
                                QStringLiteral("a WebP file of %1 bytes").arg(in.size()));
    }
    const bool animated = features.has_animation != 0;
    // libwebp decodes a lossless picture whole before it scales it: its memory is that of the
    // whole picture, so it is held to the limit of a whole decode before anything is read.
    if (features.format == 2) {
        if (auto error = DeclaredSizeError(header->size.width(), header->size.height())) {
            return *error;
        }
    }
    // An animation's frame is composed on the whole canvas: no scaled decode. A still picture
    // is scaled by M/8 as a JPEG would be, so that the user's filter makes the final size.
    const auto eighths = jpeg::ChooseScaleEighths(
        header->size, animated ? std::nullopt : request.atLeast, kMaxDecodedPixels);
    if (!eighths) {
        return TooLarge(header->size.width(), header->size.height());
    }
    const auto scaled = [&](int side) {
        return static_cast<int>((std::int64_t{side} * *eighths + 7) / 8);
    };
    const int width = scaled(header->size.width());
    const int height = scaled(header->size.height());
    if (!in.seek(0)) {
        return PictureError::Of(Kind::Unreadable, in.errorString());
    }
    const QByteArray data = in.readAll();
    // A file cut short (its RIFF size beyond its end) libwebp refuses; refused here before the
    // picture is allocated.
    if (data.startsWith("RIFF") && data.size() >= 8 &&
        qint64{Little32(data.constData() + 4)} + 8 > data.size()) {
        return PictureError::Of(Kind::Damaged, QStringLiteral("the file ends early"), data.size());
    }
    if (features.format == 1 && !animated) {  // lossy
        const auto present = ChunkBytes(data, "VP8 ");
        if (present && *present < LeastLossyBytes(header->size)) {
            return FarTooShort(*present, header->size.width(), header->size.height());
        }
    }
    // Every pixel is written by the decode (or the picture is dropped): no fill beforehand.
    DecodedPicture picture{Bitmap32::Uninitialized(width, height), header->size,
                           header->orientation};
    if (auto error = animated ? DecodeFirstFrame(data, picture.bitmap)
                              : DecodeStill(data, picture.bitmap, header->size)) {
        return *error;
    }
    if (features.has_alpha != 0 || animated) {
        for (int y = 0; y < height; ++y) {
            ComposeArgbRow(picture.bitmap.row(y), width, request.fillArgb);
        }
    }
    return picture;
}

}  // namespace vorkel::imaging::webp
