// The reasons the PNG, WebP, HEIF, TIFF and GIF readers give for files they refuse, as the one
// picture entry point hands them on.
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

#include <gtest/gtest.h>

#include "core/imaging/gif/gif_reader.h"
#include "core/imaging/picture.h"
#include "core/imaging/tiff/tiff_reader.h"
#include "format_makers.h"

namespace vorkel::imaging {
namespace {

using Kind = PictureError::Kind;

QByteArray Bytes(std::initializer_list<unsigned char> bytes) {
    QByteArray out;
    for (const unsigned char b : bytes) {
        out.append(static_cast<char>(b));
    }
    return out;
}

// A lossy WebP's first 64 bytes: its frame header declares 4608 x 4608 pixels, its RIFF header
// 302 bytes.
QByteArray WebpHead() {
    return Bytes({0x52, 0x49, 0x46, 0x46, 0x26, 0x01, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56,
                  0x50, 0x38, 0x20, 0x1a, 0x01, 0x00, 0x00, 0xf0, 0x08, 0x00, 0x9d, 0x01, 0x2a,
                  0x00, 0x12, 0x00, 0x52, 0x3e, 0x91, 0x48, 0x9f, 0x4b, 0x25, 0xa4, 0xa3, 0x21,
                  0xa5, 0x75, 0x59, 0x10, 0xb0, 0x12, 0x09, 0x65, 0x00, 0x57, 0x0e, 0x50, 0xaf,
                  0x79, 0x48, 0x89, 0x00, 0x60, 0x03, 0xf6, 0xf4, 0x97, 0xcb, 0xa7, 0xed});
}

// A GIF whose screen and first frame are `width` x 8192 pixels, with 5 bytes of frame data.
QByteArray Gif(unsigned char widthHigh) {
    return Bytes({0x47, 0x49, 0x46, 0x38, 0x39, 0x61,      0x00, widthHigh, 0x00, 0x20,
                  0x80, 0x00, 0x00, 0x00, 0x00, 0x00,      0xff, 0xff,      0xff, 0x2c,
                  0x00, 0x00, 0x00, 0x00, 0x00, widthHigh, 0x00, 0x20,      0x02, 0x05,
                  0x84, 0x8f, 0xa9, 0xcb, 0xed, 0x00,      0x3b});
}

TEST(ReaderReasons, RefusedFilesSayWhatWhereAndInTheLibrarysWords) {
    QTemporaryDir dir;
    QByteArray badCrc = testing::MakePng(8, 8);
    badCrc[29] = static_cast<char>(badCrc[29] ^ 0x01);  // the IHDR chunk's CRC
    constexpr std::int64_t kAnyPlace = -2;
    const struct {
        const char* name;
        QByteArray bytes;
        bool measures;  // the header is sound; the load refuses
        Kind kind;
        std::int64_t offset;  // -1: none, kAnyPlace: where the library had read to
        const char* text;     // the whole text, or the part after the kind when `offset` is any
    } cases[] = {
        {"short.tif",
         testing::MakeTiff({.width = 16,
                            .height = 1,
                            .rowsPerStrip = 8192,
                            .deflate = true,
                            .declaredWidth = 8192,
                            .declaredHeight = 8192}),
         false, Kind::Damaged, -1, "far too few for 8192 x 8192 pixels"},
        {"twelve-bit.tif", testing::MakeTiff({.bitsPerSample = 12}), false, Kind::Unsupported, -1,
         "unsupported kind of picture: Sorry, can not handle images with 12-bit samples"},
        {"huge.tif", testing::MakeTiff({.declaredWidth = 40000, .declaredHeight = 40000}), false,
         Kind::TooLarge, -1, "too large: 40000 x 40000 pixels"},
        {"no-directory.tif", Bytes({'I', 'I', 42, 0, 0x00, 0x10, 0, 0}), false, Kind::Damaged, -1,
         "damaged: Can not read TIFF directory count"},
        {"short.png", testing::MakePng(8192, 2, 8192), true, Kind::Damaged, -1,
         "far too few for 8192 x 8192 pixels"},
        {"huge.png", testing::MakePng(8, 1, 20000), false, Kind::TooLarge, -1,
         "too large: 20000 x 20000 pixels"},
        {"bad-crc.png", badCrc, false, Kind::Damaged, kAnyPlace, "checksum"},
        {"cut.webp", WebpHead(), true, Kind::Damaged, 64,
         "damaged at byte 64: the file ends early"},
        {"wave.webp", Bytes({'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}), false,
         Kind::Damaged, 0, "damaged at byte 0: not a WebP file"},
        {"short.gif", Gif(0x20), true, Kind::Damaged, -1, "far too few for 8192 x 8192 pixels"},
        {"huge.gif", Gif(0xA0), false, Kind::TooLarge, -1, "too large: 40960 x 8192 pixels"},
        {"cut.gif", QByteArray("GIF89a\x01", 7), false, Kind::Damaged, kAnyPlace,
         "No screen descriptor"},
        {"no-meta.heic", Bytes({0, 0, 0, 0x18, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c',
                                0, 0, 0, 0,    'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'}),
         false, Kind::Damaged, -1, "meta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        EXPECT_EQ(MeasurePicture(path).has_value(), c.measures);
        const auto loaded = LoadPicture(path);
        ASSERT_FALSE(loaded);
        const PictureError& error = loaded.error();
        const std::string text = error.text().toStdString();
        EXPECT_EQ(error.kind, c.kind) << text;
        if (c.offset == kAnyPlace) {
            EXPECT_GE(error.offset, 0) << text;
            EXPECT_LE(error.offset, c.bytes.size()) << text;
        } else {
            EXPECT_EQ(error.offset, c.offset) << text;
        }
        // Pinned texts are whole; the library's own words are looked for.
        const bool whole = std::string_view(c.text).find(':') != std::string_view::npos;
        if (whole) {
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_NE(text.find(c.text), std::string::npos) << text;
        }
    }
}

// Every reader of a format whose library can be made to work long for its bytes gives up after its
// processor time, with the reason; within it, the same file loads. (The budget of a real decode is
// kMaxDecodeCpuTime; here none is left from the start.)
TEST(ReaderReasons, ADecodeOutOfProcessorTimeIsGivenUpWithTheReason) {
    // A transparent 1 x 1 GIF.
    const QByteArray gif = Bytes({0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                  0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04,
                                  0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                  0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b});
    using Load = PictureResult<DecodedPicture> (*)(QIODevice&, const DecodeRequest&);
    const struct {
        const char* name;
        QByteArray bytes;
        Load load;
    } cases[] = {
        {"gif", gif, &gif::LoadGif},
        {"tiff", testing::MakeTiff({}), &tiff::LoadTiff},
        {"tiff of one-row strips", testing::MakeTiff({.rowsPerStrip = 1}), &tiff::LoadTiff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes;
        QBuffer in(&bytes);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_TRUE(c.load(in, DecodeRequest{}).has_value());
        DecodeRequest outOfTime;
        outOfTime.cpuBudget = std::chrono::nanoseconds(-1);
        ASSERT_TRUE(in.seek(0));
        const auto refused = c.load(in, outOfTime);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().kind, Kind::TooComplex);
        EXPECT_TRUE(refused.error().text().contains(QStringLiteral("processor time")))
            << refused.error().text().toStdString();
    }
}

}  // namespace
}  // namespace vorkel::imaging
