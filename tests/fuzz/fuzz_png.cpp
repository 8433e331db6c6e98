// Fuzz target for the PNG reader: the reader's contract (fuzz_reader.h), and the fast decoder of
// the common PNG (ISA-L, png_image_data.h) against libspng's own decode of the same bytes: the
// same verdict and the same pixels.
#include <QBuffer>
#include <QByteArray>

#include "core/imaging/png/png_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using vorkel::imaging::Bitmap32;
using vorkel::imaging::png::ImageDataDecoder;

class KeepRows : public vorkel::imaging::RowSink {
  public:
    bool start(QSize, QSize decoded) override {
        bitmap = Bitmap32(decoded.width(), decoded.height());
        return true;
    }
    std::uint32_t* rowBuffer(int y) override { return bitmap.row(y); }
    void rowsReady(int) override {}

    Bitmap32 bitmap;
};

bool Decode(QByteArray& bytes, ImageDataDecoder decoder, KeepRows& rows) {
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    return vorkel::imaging::png::StreamPng(in, 0xFF336699u, rows, nullptr, decoder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorkel::fuzz::FuzzReader(data, size, &vorkel::imaging::png::MeasurePng,
                             &vorkel::imaging::png::LoadPng);
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    KeepRows fast;
    KeepRows reference;
    const bool fastLoads = Decode(bytes, ImageDataDecoder::Fastest, fast);
    const bool referenceLoads = Decode(bytes, ImageDataDecoder::Libspng, reference);
    if (fastLoads != referenceLoads || (fastLoads && !(fast.bitmap == reference.bitmap))) {
        __builtin_trap();
    }
    return 0;
}
