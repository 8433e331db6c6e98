#include "core/imaging/png/png_reader.h"

#include <optional>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include "format_makers.h"

namespace vorkel::imaging::png {
namespace {

using testing::MakeEveryFilterPng;
using testing::MakeNoisePng;
using testing::MakePng;

constexpr std::uint32_t kFill = 0xFF336699u;

// The picture `decoder` makes of `bytes`, or nothing when it refuses them.
std::optional<Bitmap32> Decoded(QByteArray bytes, ImageDataDecoder decoder) {
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    BitmapRowSink rows;
    if (!StreamPng(in, kFill, rows, nullptr, decoder)) {
        return std::nullopt;
    }
    EXPECT_EQ(rows.ready(), rows.bitmap().height());
    return rows.take();
}

// Where the last image data chunk's data ends (its CRC follows).
qsizetype EndOfImageData(const QByteArray& png) {
    qsizetype end = -1;
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const auto length = static_cast<qsizetype>(
            qFromBigEndian<std::uint32_t>(reinterpret_cast<const uchar*>(png.constData() + at)));
        if (png.mid(at + 4, 4) == "IDAT") {
            end = at + 8 + length;
        }
        at += 12 + length;
    }
    return end;
}

// Each file whole, cut short at many places, with a byte changed in the image data, with the
// image data's CRC or Adler-32 spoilt: the fast decoder loads exactly what libspng loads, with
// the same pixels, and refuses what it refuses.
TEST(PngReader, FastDecoderGivesLibspngsVerdictAndPixels) {
    struct Source {
        std::string name;
        QByteArray bytes;
    };
    std::vector<Source> sources = {
        {"rgb", MakeNoisePng(QImage::Format_RGB888, 200, 150)},
        {"rgba", MakeNoisePng(QImage::Format_ARGB32, 200, 150)},
        {"grey", MakeNoisePng(QImage::Format_Grayscale8, 120, 90)},
        {"palette", MakeNoisePng(QImage::Format_Indexed8, 120, 90)},
        {"rgba16", MakeNoisePng(QImage::Format_RGBA64, 50, 40)},
        {"every filter, grey", MakeEveryFilterPng(0, 37, 25)},
        {"every filter, rgb", MakeEveryFilterPng(2, 37, 25)},
        {"every filter, palette", MakeEveryFilterPng(3, 37, 25)},
        {"every filter, grey and alpha", MakeEveryFilterPng(4, 37, 25)},
        {"every filter, rgba", MakeEveryFilterPng(6, 37, 25)},
    };
    const QDir suite(QStringLiteral(VORKEL_FIXTURES_DIR "/pictures/png"));
    for (const QString& name : suite.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        QFile file(suite.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        sources.push_back({name.toStdString(), file.readAll()});
    }
    ASSERT_GT(sources.size(), 50u);
    int loaded = 0;
    for (const Source& source : sources) {
        const QByteArray& whole = source.bytes;
        std::vector<std::pair<std::string, QByteArray>> variants = {{"whole", whole}};
        for (int k = 1; k < 16; ++k) {
            variants.push_back(
                {"cut at " + std::to_string(k) + "/16", whole.left(whole.size() * k / 16)});
        }
        for (int back : {1, 5, 12, 13, 16, 20}) {
            variants.push_back({"less " + std::to_string(back), whole.left(whole.size() - back)});
        }
        const qsizetype dataEnd = EndOfImageData(whole);
        if (dataEnd > 40 && dataEnd + 4 <= whole.size()) {
            for (const qsizetype at :
                 {qsizetype{45}, dataEnd / 2, dataEnd - 40, dataEnd - 2, dataEnd + 1}) {
                QByteArray changed = whole;
                changed[at] = static_cast<char>(changed[at] ^ 0x21);
                variants.push_back({"byte " + std::to_string(at) + " changed", changed});
            }
        }
        for (const auto& [what, bytes] : variants) {
            SCOPED_TRACE(source.name + ", " + what);
            const auto fast = Decoded(bytes, ImageDataDecoder::Fastest);
            const auto reference = Decoded(bytes, ImageDataDecoder::Libspng);
            ASSERT_EQ(fast.has_value(), reference.has_value());
            if (fast) {
                ASSERT_EQ(*fast, *reference);
                ++loaded;
            }
        }
    }
    EXPECT_GT(loaded, 60);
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
