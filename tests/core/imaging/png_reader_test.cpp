#include "core/imaging/png/png_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QtEndian>

#include <gtest/gtest.h>

#include "format_makers.h"

namespace vorkel::imaging::png {
namespace {

using testing::MakePng;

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
