/*
 * Test helper that encodes a Bitmap32 as a JPEG file with libjpeg, handing over the bitmap's own
 * rows as BGRX scanlines. It optionally turns off chroma subsampling. The file is written whole or
 * the function returns false.
 */
#include "jpeg_file.h"

#include <cstdio>

#include <QFile>

#include <jpeglib.h>

namespace vorkel::compose::testing {

bool WriteJpeg(const imaging::Bitmap32& picture, const QString& path, bool fullChroma) {
    // QFile::encodeName turns the QString into the local 8-bit file name that fopen expects.
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (file == nullptr) {
        return false;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);  // test input is valid: libjpeg's default exit is fine
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(picture.width());
    info.image_height = static_cast<JDIMENSION>(picture.height());
    info.input_components = 4;
    // On a little-endian machine a 0xAARRGGBB pixel is stored as B, G, R, A, so alpha becomes the
    // ignored X byte.
    info.in_color_space = JCS_EXT_BGRX;
    // jpeg_set_defaults picks the JPEG colour space from in_color_space, so it must come after
    // that is set.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    // The defaults sample the luma component 2x2 (4:2:0); setting it to 1x1, like the chroma
    // components, gives 4:4:4.
    if (fullChroma) {
        info.comp_info[0].h_samp_factor = 1;
        info.comp_info[0].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const auto y = static_cast<int>(info.next_scanline);
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t*>(picture.row(y)))};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffered bytes are flushed by fclose, so its result decides whether the file was written.
    return std::fclose(file) == 0;
}

}  // namespace vorkel::compose::testing
