#include "core/imaging/tiff/tiff_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QtEndian>

#include <gtest/gtest.h>

namespace vorkel::imaging::tiff {
namespace {

// A little-endian grey TIFF, 8 bits a pixel, of one grey value, in strips of `rowsPerStrip`.
struct TiffRecipe {
    std::uint32_t width = 64;
    std::uint32_t height = 32;
    std::uint32_t rowsPerStrip = 8;
    bool deflate = false;
    std::uint8_t grey = 0x60;
    // Declared size instead of the real one (the strips keep the real size's data).
    std::uint32_t declaredWidth = 0;
    std::uint32_t declaredHeight = 0;
};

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

QByteArray MakeTiff(const TiffRecipe& recipe) {
    std::vector<QByteArray> strips;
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
    const std::uint32_t arrays = 8 + 2 + kEntries * 12 + 4;  // offsets, then byte counts
    std::uint32_t data = arrays + (count > 1 ? 8 * count : 0);
    const Entry entries[kEntries] = {
        {256, kLong, 1, recipe.declaredWidth != 0 ? recipe.declaredWidth : recipe.width},
        {257, kLong, 1, recipe.declaredHeight != 0 ? recipe.declaredHeight : recipe.height},
        {258, kShort, 1, 8},
        {259, kShort, 1, recipe.deflate ? 8u : 1u},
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
            data += static_cast<std::uint32_t>(strip.size());
        }
        for (const QByteArray& strip : strips) {
            Put32(out, static_cast<std::uint32_t>(strip.size()));
        }
    }
    for (const QByteArray& strip : strips) {
        out.append(strip);
    }
    return out;
}

struct Outcome {
    std::optional<PictureHeader> measured;
    std::optional<DecodedPicture> loaded;
};

Outcome Read(QByteArray bytes) {
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    Outcome outcome;
    outcome.measured = MeasureTiff(in);
    outcome.loaded = LoadTiff(in, DecodeRequest{});
    return outcome;
}

TEST(TiffReader, DataFarTooShortForTheDeclaredSizeIsRefusedFromTheDirectory) {
    const QByteArray whole = MakeTiff({});  // 64 x 32 in four strips of 512 bytes
    struct Case {
        const char* name;
        QByteArray bytes;
        bool loads;
    };
    const Case cases[] = {
        {"whole", whole, true},
        // The rows that are there are kept, as a JPEG cut short keeps its decoded part.
        {"last strip cut short", whole.chopped(100), true},
        {"half of the data", whole.chopped(1024), true},
        {"a quarter of the data", whole.chopped(1536), false},
        // Deflate gives at most 1032 bytes a byte: one strip of 64 Mi pixels needs more than 16.
        {"deflate declaring 8192 x 8192",
         MakeTiff({.width = 16,
                   .height = 1,
                   .rowsPerStrip = 8192,
                   .deflate = true,
                   .declaredWidth = 8192,
                   .declaredHeight = 8192}),
         false},
        // A blank picture near deflate's highest ratio is still read.
        {"blank deflate at zlib's best",
         MakeTiff({.width = 2048, .height = 1024, .rowsPerStrip = 1024, .deflate = true}), true},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Read(c.bytes);
        EXPECT_EQ(outcome.measured.has_value(), c.loads) << c.name;
        EXPECT_EQ(outcome.loaded.has_value(), c.loads) << c.name;
        if (c.loads && outcome.loaded) {
            EXPECT_EQ(outcome.loaded->bitmap.pixel(0, 0), 0xFF606060u) << c.name;
        }
    }
}

}  // namespace
}  // namespace vorkel::imaging::tiff
