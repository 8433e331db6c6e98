#include "core/imaging/jpeg/jpeg_reader.h"

#include <bit>
#include <vector>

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
std::optional<QSize> CheckHeader(const jpeg_decompress_struct& info, bool multipleScans) {
    const auto width = static_cast<std::int64_t>(info.image_width);
    const auto height = static_cast<std::int64_t>(info.image_height);
    if (info.data_precision != 8 || !IsSupportedColourSpace(info) || width <= 0 || height <= 0 ||
        width * height > kMaxDeclaredJpegPixels) {
        return std::nullopt;
    }
    if (multipleScans &&
        CoefficientBytes(info) > static_cast<std::uint64_t>(kMaxJpegWorkingBytes)) {
        return std::nullopt;
    }
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

void CalcOutput(j_decompress_ptr info, void*) {
    jpeg_calc_output_dimensions(info);
}

struct DecodeContext {
    Bitmap32* bitmap = nullptr;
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

void Decode(j_decompress_ptr info, void* context) {
    auto& c = *static_cast<DecodeContext*>(context);
    jpeg_start_decompress(info);
    while (info->output_scanline < info->output_height) {
        const auto y = static_cast<int>(info->output_scanline);
        JSAMPROW row =
            c.cmykRow != nullptr ? c.cmykRow : reinterpret_cast<JSAMPROW>(c.bitmap->row(y));
        if (jpeg_read_scanlines(info, &row, 1) != 1) {
            break;  // cannot happen with complete sources; never spin
        }
        if (c.cmykRow != nullptr) {
            ConvertCmykRow(c.cmykRow, c.bitmap->width(), c.bitmap->row(y));
        }
    }
    // Reads on to the end of the image, so that damage after the last row (a second frame, a
    // bogus marker) is noticed like libjpeg's own tools notice it.
    jpeg_finish_decompress(info);
}

}  // namespace

std::optional<int> ChooseScaleDenominator(QSize full, std::optional<QSize> atLeast,
                                          std::int64_t maxPixels) {
    const auto scaledPixels = [&](int denominator) {
        const std::int64_t w =
            (static_cast<std::int64_t>(full.width()) + denominator - 1) / denominator;
        const std::int64_t h =
            (static_cast<std::int64_t>(full.height()) + denominator - 1) / denominator;
        return std::pair{w, h};
    };
    if (!atLeast) {
        const auto [w, h] = scaledPixels(1);
        return w * h <= maxPixels ? std::optional(1) : std::nullopt;
    }
    int chosen = 1;
    for (int denominator : {2, 4, 8}) {
        const auto [w, h] = scaledPixels(denominator);
        if (w < atLeast->width() || h < atLeast->height()) {
            break;
        }
        chosen = denominator;
    }
    for (; chosen <= 8; chosen *= 2) {
        const auto [w, h] = scaledPixels(chosen);
        if (w * h <= maxPixels) {
            return chosen;
        }
    }
    return std::nullopt;
}

std::optional<QSize> MeasureJpeg(const JpegInput& input) {
    JpegDecompressor decompressor;
    HeaderContext header{&input, false};
    if (!decompressor.valid() || !decompressor.run(&ReadHeader, &header)) {
        return std::nullopt;
    }
    return CheckHeader(*decompressor.info(), header.multipleScans);
}

std::optional<LoadedPicture> LoadJpeg(const JpegInput& input, std::optional<QSize> atLeast) {
    JpegDecompressor decompressor;
    HeaderContext header{&input, false};
    if (!decompressor.valid() || !decompressor.run(&ReadHeader, &header)) {
        return std::nullopt;
    }
    j_decompress_ptr info = decompressor.info();
    const auto size = CheckHeader(*info, header.multipleScans);
    if (!size) {
        return std::nullopt;
    }
    const auto denominator = ChooseScaleDenominator(*size, atLeast, kMaxDecodedPixels);
    if (!denominator) {
        return std::nullopt;
    }
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : kArgb32;
    info->scale_num = 1;
    info->scale_denom = static_cast<unsigned int>(*denominator);
    if (!decompressor.run(&CalcOutput, nullptr)) {
        return std::nullopt;
    }

    LoadedPicture picture{
        Bitmap32(static_cast<int>(info->output_width), static_cast<int>(info->output_height)),
        *size};
    if (picture.bitmap.isEmpty()) {
        return std::nullopt;
    }
    std::vector<JSAMPLE> cmykRow(cmyk ? static_cast<std::size_t>(picture.bitmap.width()) * 4 : 0);
    DecodeContext decode{&picture.bitmap, cmyk ? cmykRow.data() : nullptr};
    if (!decompressor.run(&Decode, &decode)) {
        return std::nullopt;
    }
    return picture;
}

}  // namespace vorkel::imaging::jpeg
