#pragma once

#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace vorkel::testing {

// A JPEG made in a test with libjpeg's compressor: a `width` x `height` picture of one colour
// (or of fine detail around it).
struct JpegRecipe {
    int width = 8;
    int height = 8;
    // Samples of the one colour in `input` space: 1 (grey), 3 (RGB) or 4 (CMYK, as stored).
    std::vector<std::uint8_t> colour = {255, 0, 0};
    J_COLOR_SPACE input = JCS_RGB;
    J_COLOR_SPACE stored = JCS_YCbCr;  // the file's colour space
    bool progressive = false;
    bool arithmetic = false;
    bool adobeMarker = true;  // libjpeg writes one for CMYK and YCCK unless told not to
    bool fullChroma = false;  // 4:4:4 instead of libjpeg's default 4:2:0 for YCbCr
    // Each sample varied pseudo-randomly around the colour: fine detail, several bits per pixel.
    bool detailed = false;
    int quality = 95;
    // The samples of a pixel instead of the one colour (as many as `colour` has), when given.
    std::function<std::vector<std::uint8_t>(int x, int y)> pixel = {};
    // An APP1 segment's body ("Exif\0\0" and the TIFF block), written after the header; none
    // when empty.
    std::vector<std::uint8_t> app1 = {};
};

std::vector<std::uint8_t> MakeJpeg(const JpegRecipe& recipe);

// Rewrites the frame size in the SOF marker, leaving the rest of the stream as it was.
void SetFrameSize(std::vector<std::uint8_t>& jpeg, int width, int height);

}  // namespace vorkel::testing
