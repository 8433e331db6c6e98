/*
 * Builds small picture files in memory for tests. TIFF and PNG files are assembled byte by byte,
 * and their declared fields can differ from the data they carry. The noise PNG goes through Qt's
 * writer and the WebP through libwebp's encoder. Strip offsets and chunk CRCs are computed here,
 * so only the chosen fields are off. The noise comes from fixed seeds, so the same arguments give
 * the same pixels.
 */
#include "format_makers.h"

#include <algorithm>
#include <vector>

#include <QBuffer>
#include <QtEndian>

#include <webp/encode.h>

namespace vorkel::testing {
namespace {

// Little-endian, to match the "II" byte order that MakeTiff writes.
void Put16(QByteArray& out, std::uint16_t value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void Put32(QByteArray& out, std::uint32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

}  // namespace

QByteArray MakeTiff(const TiffRecipe& recipe) {
    std::vector<QByteArray> strips;
    // One strip per rowsPerStrip rows, the last one shorter when the height is not a multiple: a
    // height of 30 in strips of 8 gives 8, 8, 8 and 6 rows.
    for (std::uint32_t row = 0; row < recipe.height; row += recipe.rowsPerStrip) {
        const std::uint32_t rows = std::min(recipe.rowsPerStrip, recipe.height - row);
        QByteArray raw(static_cast<qsizetype>(rows * recipe.width), static_cast<char>(recipe.grey));
        // qCompress puts the length before the zlib stream; TIFF wants the stream alone.
        strips.push_back(recipe.deflate ? qCompress(raw, 9).mid(4) : raw);
    }
    const auto count = static_cast<std::uint32_t>(strips.size());
    constexpr std::uint16_t kShort = 3;
    constexpr std::uint16_t kLong = 4;
    struct Entry {
        std::uint16_t tag;
        std::uint16_t type;
        std::uint32_t count;
        std::uint32_t value;
    };
    constexpr std::uint32_t kEntries = 9;
    // The directory starts at 8, after the header. Its 2 count bytes, 12 bytes per entry and
    // 4-byte next-directory offset put the first free byte at 122.
    const std::uint32_t arrays = 8 + 2 + kEntries * 12 + 4;  // offsets, then byte counts
    // With several strips, the offset and byte-count arrays (4 bytes per strip each) come before
    // the pixel data. A single strip's offset and size fit inside its entries, so its data starts
    // at 122. The default recipe has 4 strips, with data at 122 + 32 = 154.
    std::uint32_t data = arrays + (count > 1 ? 8 * count : 0);
    // Tags in ascending order: width, length, bits per sample, compression (8 for Deflate, 1 for
    // none), photometric, strip offsets, samples per pixel, rows per strip and strip byte counts.
    const Entry entries[kEntries] = {
        {256, kLong, 1, recipe.declaredWidth != 0 ? recipe.declaredWidth : recipe.width},
        {257, kLong, 1, recipe.declaredHeight != 0 ? recipe.declaredHeight : recipe.height},
        {258, kShort, 1, recipe.bitsPerSample},
        {259, kShort, 1,
         recipe.declaredCompression != 0 ? recipe.declaredCompression
         : recipe.deflate                ? 8u
                                         : 1u},
        {262, kShort, 1, 1},  // min-is-black
        {273, kLong, count, count > 1 ? arrays : data},
        {277, kShort, 1, 1},
        {278, kLong, 1, recipe.rowsPerStrip},
        {279, kLong, count,
         count > 1 ? arrays + 4 * count : static_cast<std::uint32_t>(strips[0].size())},
    };
    QByteArray out("II*\0", 4);
    Put32(out, 8);
    Put16(out, kEntries);
    for (const Entry& e : entries) {
        Put16(out, e.tag);
        Put16(out, e.type);
        Put32(out, e.count);
        // A single SHORT sits in the first two bytes of the 4-byte value field, followed by two
        // zero bytes.
        if (e.type == kShort && e.count == 1) {
            Put16(out, static_cast<std::uint16_t>(e.value));
            Put16(out, 0);
        } else {
            Put32(out, e.value);
        }
    }
    Put32(out, 0);
    if (count > 1) {
        for (const QByteArray& strip : strips) {
            Put32(out, data);
            // With the default recipe, at 512 bytes a strip, the offsets are 154, 666, 1178 and
            // 1690; with stripsAtOneOffset every offset stays at 154.
            data += recipe.stripsAtOneOffset ? 0 : static_cast<std::uint32_t>(strip.size());
        }
        for (const QByteArray& strip : strips) {
            // The byte counts list every strip's real size, even when only the first strip's data
            // is written.
            Put32(out, static_cast<std::uint32_t>(strip.size()));
        }
    }
    for (const QByteArray& strip : strips) {
        out.append(strip);
        if (recipe.stripsAtOneOffset) {
            break;
        }
    }
    return out;
}

namespace {

std::uint32_t Crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // reflected CRC-32 polynomial is XORed in only then.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

}  // namespace

QByteArray PngChunk(const char* type, const QByteArray& data) {
    char length[4];
    // The length counts the data only; the CRC covers the type and the data, but not the length.
    qToBigEndian(static_cast<std::uint32_t>(data.size()), length);
    const QByteArray body = QByteArray(type, 4) + data;
    char crc[4];
    qToBigEndian(Crc32(body), crc);
    return QByteArray(length, 4) + body + QByteArray(crc, 4);
}

QByteArray MakePng(std::uint32_t width, std::uint32_t rows, std::uint32_t declared) {
    QByteArray header(13, '\0');
    // A nonzero `declared` replaces both the width and the height. The other header bytes stay
    // zero: colour type, compression, filter method and interlace.
    qToBigEndian(declared != 0 ? declared : width, header.data());
    qToBigEndian(declared != 0 ? declared : rows, header.data() + 4);
    header[8] = 8;  // bit depth; colour type 0: grey
    QByteArray raw;
    for (std::uint32_t y = 0; y < rows; ++y) {
        raw.append('\0');  // filter: none
        raw.append(QByteArray(static_cast<qsizetype>(width), '\x60'));
    }
    // qCompress puts the length before the zlib stream; PNG wants the stream alone.
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) +
           PngChunk("IDAT", qCompress(raw, 9).mid(4)) + PngChunk("IEND", {});
}

QByteArray MakeEveryFilterPng(std::uint8_t colourType, std::uint32_t width, std::uint32_t height) {
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8;
    header[9] = static_cast<char>(colourType);
    // Types 0 and 3 take one byte a pixel, so a palette picture's noise bytes are indices into its
    // 256 entries.
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    QByteArray raw;
    std::uint32_t state = 7u;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows 0 to 4 use the filters none, sub, up, average and Paeth, and the cycle repeats from
        // row 5.
        raw.append(static_cast<char>(y % 5));
        for (std::uint32_t i = 0; i < width * static_cast<std::uint32_t>(channels); ++i) {
            state = state * 1664525u + 1013904223u;
            raw.append(static_cast<char>(state >> 24));
        }
    }
    QByteArray palette;
    for (int i = 0; i < 256; ++i) {
        palette.append(static_cast<char>(i)).append(static_cast<char>(255 - i));
        palette.append(static_cast<char>(i * 7));
    }
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) +
           (colourType == 3 ? PngChunk("PLTE", palette) : QByteArray()) +
           PngChunk("IDAT", qCompress(raw, 6).mid(4)) + PngChunk("IEND", {});
}

QByteArray MakeNoisePng(QImage::Format format, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    std::uint32_t state = 99u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int band = (x / 5) % 3;
            // Columns 0 to 4 are opaque, 5 to 9 clear and 10 to 14 random, and the pattern repeats
            // from column 15.
            const std::uint32_t alpha = band == 0 ? 0xFFu : band == 1 ? 0u : (state >> 24);
            // Smooth in part, so that every filter has its use.
            const std::uint32_t rgb = y < height / 2 ? (state >> 8) & 0xFFFFFFu
                                                     : (static_cast<std::uint32_t>(x) * 0x030201u +
                                                        static_cast<std::uint32_t>(y) * 0x010203u);
            image.setPixel(x, y, (alpha << 24) | rgb);
        }
    }
    QImage converted = image.convertToFormat(format);
    if (format == QImage::Format_Indexed8) {
        QList<QRgb> table;
        for (int i = 0; i < 40; ++i) {
            table.append(qRgba((i * 37) & 0xFF, (i * 91) & 0xFF, (i * 13) & 0xFF,
                               i % 4 == 0 ? 0 : (i % 3 == 0 ? 0x80 : 0xFF)));
        }
        // Replaces the first conversion with one restricted to this 40-entry table. Entries with i
        // % 4 == 0 are clear (0, 4, 8 and so on), and the others with i % 3 == 0 have alpha 0x80
        // (3, 9, 15 and so on).
        converted = image.convertToFormat(format, table);
    }
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    converted.save(&out, "PNG");
    return bytes;
}

QByteArray MakePlainWebp(int width, int height, std::uint32_t argb, bool lossless) {
    WebPConfig config;
    WebPPicture picture;
    // A failed init, allocation or encode returns an empty array.
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
        return {};
    }
    if (lossless) {
        WebPConfigLosslessPreset(&config, 0);
    } else {
        config.quality = 0;
    }
    // ARGB storage, so the 0xAARRGGBB colour fills one word a pixel.
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    if (!WebPPictureAlloc(&picture)) {
        return {};
    }
    std::fill_n(picture.argb, static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                argb);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    // The encoder writes through WebPMemoryWrite into `writer`, which holds the bytes until they
    // are copied out and then cleared.
    const bool encoded = WebPEncode(&config, &picture) != 0;
    WebPPictureFree(&picture);
    const QByteArray out = encoded ? QByteArray(reinterpret_cast<const char*>(writer.mem),
                                                static_cast<qsizetype>(writer.size))
                                   : QByteArray();
    WebPMemoryWriterClear(&writer);
    return out;
}

}  // namespace vorkel::testing
