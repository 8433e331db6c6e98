#include "core/imaging/png/png_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QtEndian>

#include <gtest/gtest.h>

namespace vorkel::imaging::png {
namespace {

std::uint32_t Crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

QByteArray Chunk(const char* type, const QByteArray& data) {
    char length[4];
    qToBigEndian(static_cast<std::uint32_t>(data.size()), length);
    const QByteArray body = QByteArray(type, 4) + data;
    char crc[4];
    qToBigEndian(Crc32(body), crc);
    return QByteArray(length, 4) + body + QByteArray(crc, 4);
}

// A grey 8-bit PNG declaring `declared` x `declared` pixels (0: its real size) whose image data
// holds `rows` rows of `width` pixels of 0x60 at zlib's best.
QByteArray MakePng(std::uint32_t width, std::uint32_t rows, std::uint32_t declared = 0) {
    QByteArray header(13, '\0');
    qToBigEndian(declared != 0 ? declared : width, header.data());
    qToBigEndian(declared != 0 ? declared : rows, header.data() + 4);
    header[8] = 8;  // bit depth; colour type 0: grey
    QByteArray raw;
    for (std::uint32_t y = 0; y < rows; ++y) {
        raw.append('\0');  // filter: none
        raw.append(QByteArray(static_cast<qsizetype>(width), '\x60'));
    }
    // qCompress puts the length before the zlib stream; PNG wants the stream alone.
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", header) +
           Chunk("IDAT", qCompress(raw, 9).mid(4)) + Chunk("IEND", {});
}

TEST(PngReader, ImageDataFarTooShortForTheDeclaredSizeIsRefusedBeforeAllocating) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool loads;
    };
    const Case cases[] = {
        {"whole", MakePng(64, 32), true},
        // Deflate gives at most 1032 bytes a byte: 64 Mi pixels need more than two rows' worth.
        {"two rows of 8192 x 8192", MakePng(8192, 2, 8192), false},
        // A blank picture near deflate's highest ratio is still read.
        {"blank at zlib's best", MakePng(2048, 2048), true},
    };
    for (const Case& c : cases) {
        QByteArray bytes = c.bytes;
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        const auto loaded = LoadPng(in, DecodeRequest{});
        EXPECT_EQ(loaded.has_value(), c.loads) << c.name;
        if (c.loads && loaded) {
            EXPECT_EQ(loaded->bitmap.pixel(0, 0), 0xFF606060u) << c.name;
        }
    }
}

}  // namespace
}  // namespace vorkel::imaging::png
