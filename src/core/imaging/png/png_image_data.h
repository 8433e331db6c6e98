#pragma once

#include <array>
#include <cstdint>

#include <QIODevice>
#include <QSize>

#include "core/imaging/picture_result.h"
#include "core/imaging/row_sink.h"

namespace vorkel::imaging::png {

// The common PNG (8 bits a sample, not interlaced) decoded without libspng: its image data read
// chunk by chunk, inflated by ISA-L (several times as fast as zlib), unfiltered and made opaque
// row by row. libspng still reads the chunks before the image data; this takes over from there.
struct ImageDataLayout {
    QSize size;
    // Bytes a pixel: 1 grey or palette index, 2 grey and alpha, 3 RGB, 4 RGBA.
    int channels = 3;
    bool palette = false;
    // For a palette: each entry already shown on the fill colour (entries past the palette's
    // end are opaque black, as libspng shows them).
    std::array<std::uint32_t, 256> paletteArgb{};
    // Where the first image data (IDAT) chunk begins (its length field).
    qint64 firstChunk = 0;
};

// Hands every row to `sink` (start included) as LoadPng's libspng decode would show it, on
// `fillArgb` where the picture has alpha. The CRC of each image data chunk that the rows read
// past is checked (not the one where they end, as libspng does not), and the zlib stream's
// Adler-32 when the stream ends right after the picture. Damage past the picture's last byte
// otherwise: libspng refuses it when it is the very next symbol, this decoder when it finds it
// while decoding ahead (ISA-L reports it as soon as it meets it); either way the rows are whole.
// False when the data is damaged, cut short or the sink refused; `failure` says why.
bool StreamImageData(QIODevice& in, const ImageDataLayout& layout, std::uint32_t fillArgb,
                     RowSink& sink, PictureError& failure);

}  // namespace vorkel::imaging::png
