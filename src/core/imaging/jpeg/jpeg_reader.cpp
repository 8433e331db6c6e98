#include "core/imaging/jpeg/jpeg_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <vector>

#include <sys/stat.h>

#include <jerror.h>

#include "core/imaging/jpeg/jpeg_dc_decoder.h"
#include "core/imaging/jpeg/jpeg_decompressor.h"
#include "core/imaging/limits.h"

namespace vorkel::imaging::jpeg {
namespace {

// libjpeg-turbo's BGRX layout with the fourth byte guaranteed 0xFF: on a little-endian machine
// exactly a row of 0xAARRGGBB pixels.
constexpr J_COLOR_SPACE kArgb32 =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

struct HeaderContext {
    const JpegInput* input = nullptr;
    bool multipleScans = false;
};

void ReadHeader(j_decompress_ptr info, void* context) {
    auto& c = *static_cast<HeaderContext*>(context);
    if (c.input->file != nullptr) {
        jpeg_stdio_src(info, c.input->file);
    } else {
        jpeg_mem_src(info, c.input->data, static_cast<unsigned long>(c.input->size));
    }
    jpeg_read_header(info, TRUE);
    c.multipleScans = jpeg_has_multiple_scans(info) != 0;
}

using Kind = PictureError::Kind;

// The byte of the input libjpeg had reached when it stopped.
std::int64_t InputOffset(j_decompress_ptr info, const JpegInput& input) {
    if (info->src == nullptr) {
        return -1;
    }
    if (input.file != nullptr) {
        const long position = std::ftell(input.file);
        return position < 0 ? -1 : position - static_cast<std::int64_t>(info->src->bytes_in_buffer);
    }
    return info->src->next_input_byte - input.data;
}

PictureError TooComplex() {
    return PictureError::Of(Kind::TooComplex,
                            QStringLiteral("more than %1 scans, or too slow").arg(kMaxJpegScans));
}

// Why a run of the decompressor failed.
PictureError FailureOf(JpegDecompressor& decompressor, const JpegInput& input) {
    if (decompressor.abandoned()) {
        return TooComplex();
    }
    if (decompressor.errorCode() == JERR_OUT_OF_MEMORY) {
        return PictureError::Of(Kind::TooLarge, decompressor.errorText());
    }
    return PictureError::Of(Kind::Damaged, decompressor.errorText(),
                            InputOffset(decompressor.info(), input));
}

PictureError NotCreated() {
    return PictureError::Of(Kind::TooLarge, QStringLiteral("not enough memory"));
}

QString SizeText(std::int64_t width, std::int64_t height) {
    return QStringLiteral("%1 x %2 pixels").arg(width).arg(height);
}

bool IsSupportedColourSpace(const jpeg_decompress_struct& info) {
    switch (info.jpeg_color_space) {
        case JCS_GRAYSCALE:
            return info.num_components == 1;
        case JCS_YCbCr:
        case JCS_RGB:
            return info.num_components == 3;
        case JCS_CMYK:
        case JCS_YCCK:
            return info.num_components == 4;
        default:
            return false;
    }
}

// Bytes of the whole-image coefficient buffer libjpeg keeps for progressive and other
// multi-scan files, whatever the output scale.
std::uint64_t CoefficientBytes(const jpeg_decompress_struct& info) {
    const auto roundUp = [](std::uint64_t value, std::uint64_t step) {
        return (value + step - 1) / step * step;
    };
    std::uint64_t bytes = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& c = info.comp_info[i];
        bytes += roundUp(c.width_in_blocks, static_cast<std::uint64_t>(c.h_samp_factor)) *
                 roundUp(c.height_in_blocks, static_cast<std::uint64_t>(c.v_samp_factor)) *
                 sizeof(JBLOCK);
    }
    return bytes;
}

// The checks of a read header that decide whether the picture loads (at some scale).
PictureResult<QSize> CheckHeader(const jpeg_decompress_struct& info, bool multipleScans) {
    const auto width = static_cast<std::int64_t>(info.image_width);
    const auto height = static_cast<std::int64_t>(info.image_height);
    if (info.data_precision != 8) {
        return PictureError::Of(Kind::Unsupported,
                                QStringLiteral("%1-bit JPEG").arg(info.data_precision));
    }
    if (!IsSupportedColourSpace(info)) {
        return PictureError::Of(Kind::Unsupported,
                                QStringLiteral("JPEG colour space %1 with %2 components")
                                    .arg(static_cast<int>(info.jpeg_color_space))
                                    .arg(info.num_components));
    }
    if (width <= 0 || height <= 0) {
        return PictureError::Of(Kind::Damaged, QStringLiteral("no picture size"));
    }
    if (width * height > kMaxDeclaredJpegPixels) {
        return PictureError::Of(Kind::TooLarge, SizeText(width, height));
    }
    if (multipleScans &&
        CoefficientBytes(info) > static_cast<std::uint64_t>(kMaxJpegWorkingBytes)) {
        return PictureError::Of(Kind::TooLarge,
                                SizeText(width, height) + QStringLiteral(" in several scans"));
    }
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

void CalcOutput(j_decompress_ptr info, void*) {
    jpeg_calc_output_dimensions(info);
}

struct DecodeContext {
    JpegRowSink* sink = nullptr;
    int width = 0;
    JSAMPLE* cmykRow = nullptr;  // set when the output is CMYK and needs converting
};

// One CMYK row to 0xFFRRGGBB. CMYK JPEGs store the inks inverted (255 = no ink), as Adobe's
// programs write them; the few without an Adobe marker are read the same way, as other decoders
// do (the corpus's gdk_premature-end.jpg is such a file).
void ConvertCmykRow(const JSAMPLE* cmyk, int width, std::uint32_t* out) {
    for (int x = 0; x < width; ++x, cmyk += 4) {
        const unsigned k = cmyk[3];
        const auto channel = [k](JSAMPLE level) { return (level * k + 127) / 255; };
        out[x] =
            0xFF000000u | (channel(cmyk[0]) << 16) | (channel(cmyk[1]) << 8) | channel(cmyk[2]);
    }
}

// Rows asked of libjpeg at once: it writes them straight into the sink's memory.
constexpr int kRowsPerRead = 8;

void Decode(j_decompress_ptr info, void* context) {
    auto& c = *static_cast<DecodeContext*>(context);
    jpeg_start_decompress(info);
    const auto height = static_cast<int>(info->output_height);
    JSAMPROW rows[kRowsPerRead];
    while (info->output_scanline < info->output_height) {
        const auto y = static_cast<int>(info->output_scanline);
        JDIMENSION read = 0;
        if (c.cmykRow != nullptr) {
            rows[0] = c.cmykRow;
            read = jpeg_read_scanlines(info, rows, 1);
            if (read == 1) {
                ConvertCmykRow(c.cmykRow, c.width, c.sink->rowBuffer(y));
            }
        } else {
            const int asked = std::min(kRowsPerRead, height - y);
            for (int k = 0; k < asked; ++k) {
                rows[k] = reinterpret_cast<JSAMPROW>(c.sink->rowBuffer(y + k));
            }
            read = jpeg_read_scanlines(info, rows, static_cast<JDIMENSION>(asked));
        }
        if (read == 0) {
            break;  // cannot happen with complete sources; never spin
        }
        c.sink->rowsReady(y + static_cast<int>(read));
    }
    // Reads on to the end of the image, so that damage after the last row (a second frame, a
    // bogus marker) is noticed like libjpeg's own tools notice it.
    jpeg_finish_decompress(info);
}

// Keeps a whole decode, with the size the picture was measured at.
class LoadedPictureSink final : public BitmapRowSink {
  public:
    bool start(QSize original, QSize decoded) override {
        original_ = original;
        return BitmapRowSink::start(original, decoded);
    }
    LoadedPicture take() { return LoadedPicture{BitmapRowSink::take(), original_}; }

  private:
    QSize original_;
};

}  // namespace

namespace {

// The bytes from the first scan to the end of the input (-1 when not known), read after the header.
std::int64_t EntropyBytes(const JpegInput& input, const jpeg_decompress_struct& info) {
    const auto buffered = static_cast<std::int64_t>(info.src->bytes_in_buffer);
    if (input.file == nullptr) {
        return buffered;  // the memory source holds all that follows the header
    }
    struct stat status {};
    const long position = std::ftell(input.file);
    if (position < 0 || fstat(fileno(input.file), &status) != 0) {
        return -1;
    }
    return std::max<std::int64_t>(0, status.st_size - position + buffered);
}

// Files with reduced chroma keep to 1/8, 2/8, 4/8 and 8/8: at the other eighths a detailed 4:2:2
// photo composed at 4K lost about 20 dB against a full decode, and a 4:2:0 one lost more at 6/8
// and 7/8 than at 5/8 whatever the margin. Fine detail decoded close to the copy's size loses too,
// whatever the chroma: DecodeFloor guards that.
ScaleSteps ScaleStepsFor(const jpeg_decompress_struct& info) {
    for (int i = 0; i < info.num_components; ++i) {
        if (info.comp_info[i].h_samp_factor != info.max_h_samp_factor ||
            info.comp_info[i].v_samp_factor != info.max_v_samp_factor) {
            return ScaleSteps::PowersOfTwo;
        }
    }
    return ScaleSteps::AnyEighth;
}

}  // namespace

// Measured against ImageMagick's Lanczos of a full decode (bench/decode_scale_quality.sh): of six
// photos of 1.7-2.7 bits per pixel, four fell below 46 dB (down to 32) when decoded at 1.0-1.25
// times the copy; from 1.5 times they kept 45-58 dB, 46 or more but for a 4:2:0 one at 4/8. The
// two files under 0.5 bits per pixel kept 48-67 dB at 1.04-1.16 times.
constexpr double kDetailedBitsPerPixel = 1.0;
constexpr double kDetailedMargin = 1.5;

std::optional<QSize> DecodeFloor(std::optional<QSize> copy, QSize full, std::int64_t entropyBytes) {
    const double pixels = static_cast<double>(full.width()) * static_cast<double>(full.height());
    if (!copy || entropyBytes < 0 || pixels <= 0 ||
        8.0 * static_cast<double>(entropyBytes) < kDetailedBitsPerPixel * pixels) {
        return copy;
    }
    // Truncated, so that a side of one pixel (the smallest decode) stays one.
    const auto widen = [](int side) {
        return static_cast<int>(std::min(side * kDetailedMargin, 1e9));
    };
    return QSize(widen(copy->width()), widen(copy->height()));
}

std::optional<int> ChooseScaleEighths(QSize full, std::optional<QSize> atLeast,
                                      std::int64_t maxPixels, ScaleSteps steps) {
    const auto scaledSize = [&](int eighths) {
        const std::int64_t w = (static_cast<std::int64_t>(full.width()) * eighths + 7) / 8;
        const std::int64_t h = (static_cast<std::int64_t>(full.height()) * eighths + 7) / 8;
        return std::pair{w, h};
    };
    const auto allowed = [steps](int eighths) {
        return steps == ScaleSteps::AnyEighth || (eighths & (eighths - 1)) == 0;
    };
    int chosen = 8;
    if (atLeast) {
        for (int eighths = 1; eighths < 8; ++eighths) {
            const auto [w, h] = scaledSize(eighths);
            if (allowed(eighths) && w >= atLeast->width() && h >= atLeast->height()) {
                chosen = eighths;
                break;
            }
        }
    }
    for (; chosen >= (atLeast ? 1 : 8); --chosen) {
        const auto [w, h] = scaledSize(chosen);
        if (allowed(chosen) && w * h <= maxPixels) {
            return chosen;
        }
    }
    return std::nullopt;
}

PictureResult<QSize> MeasureJpeg(const JpegInput& input) {
    JpegDecompressor decompressor;
    HeaderContext header{&input, false};
    if (!decompressor.valid()) {
        return NotCreated();
    }
    if (!decompressor.run(&ReadHeader, &header)) {
        return FailureOf(decompressor, input);
    }
    return CheckHeader(*decompressor.info(), header.multipleScans);
}

namespace {

// StreamJpeg with the decoders `decoders` allows (the DC-only one only at 1/8).
bool Stream(const JpegInput& input, std::optional<QSize> atLeast, JpegRowSink& sink,
            PictureError* failure, JpegDecoders decoders) {
    const long start = input.file != nullptr ? std::ftell(input.file) : 0;
    const auto fail = [failure](PictureError error) {
        if (failure != nullptr) {
            *failure = std::move(error);
        }
        return false;
    };
    JpegDecompressor decompressor;
    HeaderContext header{&input, false};
    if (!decompressor.valid()) {
        return fail(NotCreated());
    }
    if (!decompressor.run(&ReadHeader, &header)) {
        return fail(FailureOf(decompressor, input));
    }
    j_decompress_ptr info = decompressor.info();
    const auto size = CheckHeader(*info, header.multipleScans);
    if (!size) {
        return fail(size.error());
    }
    const auto eighths =
        ChooseScaleEighths(*size, DecodeFloor(atLeast, *size, EntropyBytes(input, *info)),
                           kMaxDecodedPixels, ScaleStepsFor(*info));
    if (!eighths) {
        return fail(PictureError::Of(Kind::TooLarge, SizeText(size->width(), size->height())));
    }
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : kArgb32;
    info->scale_num = static_cast<unsigned int>(*eighths);
    info->scale_denom = 8;
    if (!decompressor.run(&CalcOutput, nullptr)) {
        return fail(FailureOf(decompressor, input));
    }
    const QSize decoded(static_cast<int>(info->output_width),
                        static_cast<int>(info->output_height));
    if (decoded.isEmpty()) {
        return fail(PictureError::Of(Kind::Damaged, QStringLiteral("no pixels")));
    }
    if (decoders == JpegDecoders::DcOnlyAlone && (*eighths != 1 || cmyk)) {
        return fail(PictureError::Of(Kind::Unsupported, QStringLiteral("not at 1/8")));
    }
    if (decoders != JpegDecoders::LibjpegOnly && *eighths == 1 && !cmyk) {
        const EntropyInput entropy{info->src->next_input_byte, info->src->bytes_in_buffer,
                                   input.file};
        switch (DecodeDcOnly(*info, entropy, *size, sink)) {
            case DcOnlyOutcome::Delivered:
                return true;
            case DcOnlyOutcome::SinkRefused:
                return fail(NotCreated());
            case DcOnlyOutcome::TooSlow:
                return fail(TooComplex());
            case DcOnlyOutcome::NotTaken:
                if (decoders == JpegDecoders::DcOnlyAlone) {
                    return fail(PictureError::Of(Kind::Unsupported, QStringLiteral("not taken")));
                }
                break;
        }
        // libjpeg decodes it from the start, with its own recovery and messages.
        if (input.file != nullptr && (start < 0 || std::fseek(input.file, start, SEEK_SET) != 0)) {
            return fail(PictureError::Of(Kind::Unreadable, QStringLiteral("cannot read again")));
        }
        return Stream(input, atLeast, sink, failure, JpegDecoders::LibjpegOnly);
    }
    if (!sink.start(*size, decoded)) {
        return fail(NotCreated());
    }
    std::vector<JSAMPLE> cmykRow(cmyk ? static_cast<std::size_t>(decoded.width()) * 4 : 0);
    DecodeContext decode{&sink, decoded.width(), cmyk ? cmykRow.data() : nullptr};
    if (!decompressor.run(&Decode, &decode)) {
        return fail(FailureOf(decompressor, input));
    }
    return true;
}

}  // namespace

bool StreamJpeg(const JpegInput& input, std::optional<QSize> atLeast, JpegRowSink& sink,
                PictureError* failure) {
    return Stream(input, atLeast, sink, failure, JpegDecoders::DcOnlyFirst);
}

PictureResult<LoadedPicture> LoadJpegWith(const JpegInput& input, std::optional<QSize> atLeast,
                                          JpegDecoders decoders) {
    LoadedPictureSink sink;
    PictureError failure;
    if (!Stream(input, atLeast, sink, &failure, decoders)) {
        return failure;
    }
    return sink.take();
}

PictureResult<LoadedPicture> LoadJpeg(const JpegInput& input, std::optional<QSize> atLeast) {
    return LoadJpegWith(input, atLeast, JpegDecoders::DcOnlyFirst);
}

}  // namespace vorkel::imaging::jpeg
