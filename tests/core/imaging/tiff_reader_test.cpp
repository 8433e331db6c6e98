#include "core/imaging/tiff/tiff_reader.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include "format_makers.h"

namespace vorkel::imaging::tiff {
namespace {

using testing::MakeTiff;

struct Outcome {
    bool measured = false;
    std::optional<Bitmap32> loaded;
};

Outcome Read(QByteArray bytes) {
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    Outcome outcome;
    outcome.measured = MeasureTiff(in).has_value();
    if (auto loaded = LoadTiff(in, DecodeRequest{})) {
        outcome.loaded = std::move(loaded->bitmap);
    }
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
        // Strips counted once each: four at the offset of the one that is there are a quarter.
        {"every strip at one offset", MakeTiff({.stripsAtOneOffset = true}), false},
        // A compression libtiff does not decode is refused from the directory, so never measured.
        {"compression libtiff does not decode", MakeTiff({.declaredCompression = 32768}), false},
        // A blank picture near deflate's highest ratio is still read.
        {"blank deflate at zlib's best",
         MakeTiff({.width = 2048, .height = 1024, .rowsPerStrip = 1024, .deflate = true}), true},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Read(c.bytes);
        EXPECT_EQ(outcome.measured, c.loads) << c.name;
        EXPECT_EQ(outcome.loaded.has_value(), c.loads) << c.name;
        if (c.loads && outcome.loaded) {
            EXPECT_EQ(outcome.loaded->pixel(0, 0), 0xFF606060u) << c.name;
        }
    }
}

}  // namespace
}  // namespace vorkel::imaging::tiff
