// Fuzz target for the PNG reader: the reader's contract (fuzz_reader.h), and the fast decoder of
// the common PNG (ISA-L, png_image_data.h) against libspng's own decode of the same bytes: the
// same pixels, and the same verdict, but for damage past the picture's last byte: libspng may
// refuse what follows the last byte at once (zlib reads the next symbol too), and the fast
// decoder may find damage further on while it decodes ahead, when zlib finds the stream damaged.
#include <cstring>

#include <QBuffer>
#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include "core/imaging/png/png_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using vorkel::imaging::png::ImageDataDecoder;

bool Decode(QByteArray& bytes, ImageDataDecoder decoder, vorkel::imaging::BitmapRowSink& rows) {
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    return vorkel::imaging::png::StreamPng(in, 0xFF336699u, rows, nullptr, decoder);
}

// True when zlib finds the image data's stream (the IDAT chunks' data, in order) damaged.
bool ZlibFindsDamage(const QByteArray& png) {
    QByteArray stream;
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const auto length = qFromBigEndian<std::uint32_t>(png.constData() + at);
        if (png.mid(at + 4, 4) == QByteArrayLiteral("IDAT")) {
            stream.append(png.mid(at + 8, static_cast<qsizetype>(length)));
        }
        at += 12 + static_cast<qsizetype>(length);
    }
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    int code = Z_OK;
    unsigned char out[65536];
    while (code == Z_OK) {
        z.next_out = out;
        z.avail_out = sizeof out;
        code = inflate(&z, Z_NO_FLUSH);
    }
    inflateEnd(&z);
    return code == Z_DATA_ERROR || code == Z_NEED_DICT;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorkel::fuzz::FuzzReader(data, size, &vorkel::imaging::png::MeasurePng,
                             &vorkel::imaging::png::LoadPng);
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    vorkel::imaging::BitmapRowSink fast;
    vorkel::imaging::BitmapRowSink reference;
    const bool fastLoads = Decode(bytes, ImageDataDecoder::Fastest, fast);
    const bool referenceLoads = Decode(bytes, ImageDataDecoder::Libspng, reference);
    const bool pastThePicture =
        (fastLoads && !referenceLoads && reference.ready() + 1 >= fast.bitmap().height()) ||
        (!fastLoads && referenceLoads && ZlibFindsDamage(bytes));
    if ((fastLoads != referenceLoads && !pastThePicture) ||
        (fastLoads && referenceLoads && !(fast.bitmap() == reference.bitmap()))) {
        __builtin_trap();
    }
    if (pastThePicture && fastLoads) {
        // The rows libspng delivered are the fast decoder's.
        for (int y = 0; y < reference.ready(); ++y) {
            if (std::memcmp(fast.bitmap().row(y), reference.bitmap().row(y),
                            static_cast<std::size_t>(fast.bitmap().width()) * 4) != 0) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
