#include "core/imaging/webp/webp_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include "format_makers.h"

namespace vorkel::imaging::webp {
namespace {

using testing::MakePlainWebp;

QByteArray Seed(const char* name) {
    QFile file(QStringLiteral(VORKEL_FIXTURES_DIR "/../fuzz/seeds/webp/") +
               QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A plain lossy file (one "VP8 " chunk) with its frame cut to `keep` bytes (even), the RIFF and
// chunk sizes and the first partition's length saying so: every header is sound, the data far
// too short.
QByteArray CutLossyFrame(QByteArray webp, std::uint32_t keep) {
    webp.truncate(20 + static_cast<qsizetype>(keep));
    qToLittleEndian<quint32>(12 + keep, webp.data() + 4);
    qToLittleEndian<quint32>(keep, webp.data() + 16);
    const std::uint32_t tag = qFromLittleEndian<quint32>(webp.constData() + 20) & 0xFFFFFFu;
    const std::uint32_t partition = keep - 20;
    const std::uint32_t patched = (tag & 0x1Fu) | (partition << 5);
    for (int i = 0; i < 3; ++i) {
        webp[20 + i] = static_cast<char>((patched >> (8 * i)) & 0xFF);
    }
    return webp;
}

TEST(WebpReader, LossyDataFarTooShortForTheDeclaredSizeIsRefusedBeforeAllocating) {
    const QByteArray lossy = MakePlainWebp(2048, 2048, 0xFF336699u, false);
    const QByteArray lossless = MakePlainWebp(2048, 2048, 0xFF336699u, true);
    ASSERT_FALSE(lossy.isEmpty());
    ASSERT_FALSE(lossless.isEmpty());
    // libwebp writes one colour losslessly in a few bytes whatever the size: no bound is drawn.
    EXPECT_LT(lossless.size(), 64);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* refusal;  // part of the reason; nullptr: loads
        PictureError::Kind kind = PictureError::Kind::Damaged;
    };
    const Case cases[] = {
        {"lossy, one colour", lossy, nullptr},
        {"lossless, one colour", lossless, nullptr},
        // 16384 macroblocks need 2048 bytes at one bit each; 3.4 bits is the least they take.
        {"lossy cut to 2000 bytes", CutLossyFrame(lossy, 2000),
         "2000 bytes of pixel data, far too few for 2048 x 2048 pixels"},
        {"lossy 4608 x 4608 in 302 bytes", Seed("lossy-302-bytes-declaring-4608x4608.webp"),
         "far too few for 4608 x 4608 pixels"},
        // libwebp decodes a lossless picture whole, however small it is asked for: one beyond the
        // limit of a whole decode (about a gigabyte here) is refused from its header.
        {"lossless 16383 x 16383 in 34 bytes", Seed("lossless-34-bytes-declaring-16383x16383.webp"),
         "too large: 16383 x 16383 pixels", PictureError::Kind::TooLarge},
        {"lossless cut short", lossless.left(lossless.size() - 4), "the file ends early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        QByteArray bytes = c.bytes;
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        ASSERT_TRUE(MeasureWebp(in));
        const auto loaded = LoadWebp(in, DecodeRequest{QSize(256, 256)});
        if (c.refusal == nullptr) {
            ASSERT_TRUE(loaded) << loaded.error().text().toStdString();
            EXPECT_EQ(loaded->storedSize, QSize(2048, 2048));
            EXPECT_EQ(loaded->bitmap.pixel(0, 0) >> 24, 0xFFu);
        } else {
            ASSERT_FALSE(loaded);
            const std::string text = loaded.error().text().toStdString();
            EXPECT_EQ(loaded.error().kind, c.kind) << text;
            EXPECT_NE(text.find(c.refusal), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace vorkel::imaging::webp
