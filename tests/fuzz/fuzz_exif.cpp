// Fuzz target for the EXIF orientation: the bytes as an EXIF block and as the start of a JPEG.
#include <cstddef>
#include <cstdint>

#include <QBuffer>

#include "core/imaging/exif/exif_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vorkel::imaging::exif::JpegOrientation;
    using vorkel::imaging::exif::OrientationFromExif;
    const int fromBlock = OrientationFromExif(data, size);
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const int fromJpeg = JpegOrientation(in);
    if (fromBlock < 1 || fromBlock > 8 || fromJpeg < 1 || fromJpeg > 8) {
        __builtin_trap();
    }
    return 0;
}
