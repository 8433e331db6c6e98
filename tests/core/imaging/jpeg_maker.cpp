/*
 * Builds JPEG byte streams in memory with libjpeg's compressor from a JpegRecipe, for tests that
 * need files of a known colour space, coding, sampling and content, and patches the declared frame
 * size of a finished stream. MakeJpeg applies the recipe's options between jpeg_set_defaults and
 * jpeg_start_compress and writes an optional APP1 segment before the first scanline. It then feeds
 * rows of the plain colour, of a pixel callback's samples, or of a seeded pseudo-random variation.
 */
#include "jpeg_maker.h"

#include <cstdio>
#include <cstdlib>

namespace vorkel::testing {

std::vector<std::uint8_t> MakeJpeg(const JpegRecipe& recipe) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);  // test input is valid: libjpeg's default exit is fine
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(recipe.width);
    info.image_height = static_cast<JDIMENSION>(recipe.height);
    info.input_components = static_cast<int>(recipe.colour.size());
    info.in_color_space = recipe.input;
    // jpeg_set_defaults needs in_color_space already set, and it resets sampling and tables, so
    // the settings after it must follow it.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, recipe.stored);
    jpeg_set_quality(&info, recipe.quality, TRUE);
    // jpeg_set_colorspace leaves only the first YCbCr component at 2x2, so lowering it to 1x1
    // makes every component match: 4:4:4.
    if (recipe.fullChroma) {
        info.comp_info[0].h_samp_factor = 1;
        info.comp_info[0].v_samp_factor = 1;
    }
    if (!recipe.adobeMarker) {
        info.write_Adobe_marker = FALSE;
    }
    if (recipe.progressive) {
        jpeg_simple_progression(&info);
    }
    info.arith_code = recipe.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    // Markers can be written only after jpeg_start_compress has put out the headers and before the
    // first scanline.
    if (!recipe.app1.empty()) {
        jpeg_write_marker(&info, JPEG_APP0 + 1, recipe.app1.data(),
                          static_cast<unsigned>(recipe.app1.size()));
    }
    std::vector<JSAMPLE> row;
    for (int x = 0; x < recipe.width; ++x) {
        row.insert(row.end(), recipe.colour.begin(), recipe.colour.end());
    }
    const std::vector<JSAMPLE> plain = row;
    std::uint32_t state = 12345;  // a fixed sequence: the same file every time
    while (info.next_scanline < info.image_height) {
        // A pixel callback wins over `detailed`; it must return as many samples as `colour` has,
        // since the row length is not checked.
        if (recipe.pixel) {
            row.clear();
            for (int x = 0; x < recipe.width; ++x) {
                const std::vector<std::uint8_t> samples =
                    recipe.pixel(x, static_cast<int>(info.next_scanline));
                row.insert(row.end(), samples.begin(), samples.end());
            }
        } else if (recipe.detailed) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                state = state * 1664525u + 1013904223u;
                // Each sample is the mean of the base sample and the top 8 bits of the next value,
                // so it stays in 0..255; base 255 with a random byte of 0 gives 127.
                row[i] = static_cast<JSAMPLE>((plain[i] + (state >> 24)) / 2);
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    // libjpeg's memory destination allocates the buffer for the caller to release, so it is freed
    // once copied.
    std::free(buffer);
    return out;
}

void SetFrameSize(std::vector<std::uint8_t>& jpeg, int width, int height) {
    // The scan starts past the two SOI bytes, and i + 9 < size keeps the width bytes at i + 8 in
    // range. Only the first SOF0, SOF1, SOF2, SOF9 or SOF10 marker found is changed.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2 || jpeg[i + 1] == 0xC9 ||
                                jpeg[i + 1] == 0xCA || jpeg[i + 1] == 0xC1)) {
            // After FF Cn come a two-byte length and the precision byte, then height and width as
            // big-endian 16-bit values: 30000 (0x7530) is written as 0x75, 0x30.
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return;
        }
    }
}

}  // namespace vorkel::testing
