/*
 * Checks the single entry point for pictures, MeasurePicture and LoadPicture, on small BMP and
 * JPEG files that the fixture writes into a temporary folder. Measuring and loading must agree on
 * the size, and the content wins over a misleading extension. A JPEG can be decoded scaled while
 * keeping its stored size as originalSize. Every refusal carries a PictureError whose kind, byte
 * offset and text are pinned, and PictureError's wording and offset shifting are checked on their
 * own at the end.
 */
#include "core/imaging/picture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "bmp_maker.h"
#include "jpeg_maker.h"

namespace vorkel::imaging {
namespace {

class PictureFiles : public ::testing::Test {
  protected:
    QString write(const QString& name, const std::vector<std::uint8_t>& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }

    // The temporary folder and its files are removed when the fixture ends.
    QTemporaryDir dir_;
    const std::vector<std::uint8_t> bmp_ = testing::MakeBmp(
        {.width = 3, .height = 2, .bitCount = 24, .pixels = std::vector<std::uint8_t>(24, 0x80)});
    const std::vector<std::uint8_t> jpeg_ = testing::MakeJpeg({.width = 40, .height = 24});
};

// The extensions are in mixed case. The measured size, originalSize and the bitmap's own size must
// all match.
TEST_F(PictureFiles, MeasureAndLoadAgreeOnEachFormat) {
    struct Case {
        QString name;
        const std::vector<std::uint8_t>* bytes;
        QSize size;
    };
    const Case cases[] = {{QStringLiteral("a.BMP"), &bmp_, {3, 2}},
                          {QStringLiteral("b.Jpeg"), &jpeg_, {40, 24}}};
    for (const Case& c : cases) {
        const QString path = write(c.name, *c.bytes);
        EXPECT_EQ(MeasurePicture(path), c.size) << c.name.toStdString();
        const auto loaded = LoadPicture(path);
        ASSERT_TRUE(loaded) << c.name.toStdString();
        EXPECT_EQ(loaded->originalSize, c.size);
        EXPECT_EQ(QSize(loaded->bitmap.width(), loaded->bitmap.height()), c.size);
    }
}

TEST_F(PictureFiles, JpegLoadsScaledWhenTheCallerAllows) {
    const QString path = write(QStringLiteral("c.jpg"), jpeg_);
    // Asking for 10 x 6 gives a bitmap a quarter of 40 x 24 each way, while originalSize stays the
    // stored 40 x 24.
    const auto loaded = LoadPicture(path, QSize(10, 6));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(QSize(loaded->bitmap.width(), loaded->bitmap.height()), QSize(10, 6));
    EXPECT_EQ(loaded->originalSize, QSize(40, 24));
}

TEST_F(PictureFiles, ContentDecidesWhenItAndTheExtensionDisagree) {
    struct Case {
        QString name;
        const std::vector<std::uint8_t>* bytes;
        QSize size;
    };
    const Case cases[] = {{QStringLiteral("bmp-named.jpg"), &bmp_, {3, 2}},
                          {QStringLiteral("jpeg-named.bmp"), &jpeg_, {40, 24}},
                          {QStringLiteral("jpeg-named.gif"), &jpeg_, {40, 24}}};
    for (const Case& c : cases) {
        const QString path = write(c.name, *c.bytes);
        EXPECT_EQ(MeasurePicture(path), c.size) << c.name.toStdString();
        EXPECT_TRUE(LoadPicture(path)) << c.name.toStdString();
    }
}

TEST_F(PictureFiles, WhatDoesNotLoadSaysWhy) {
    using Kind = PictureError::Kind;
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.jpg")));
    const QString fifo = dir_.filePath(QStringLiteral("pipe.bmp"));
    // A FIFO named like a BMP, next to a folder named like a JPEG, tests NotAFile. Only the folder
    // case adds ": a folder" to the text.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::vector<std::uint8_t> headerOnly = jpeg_;
    // Cut after 30 bytes, the JPEG reader fails at the end of the data, so the case expects byte
    // 30.
    headerOnly.resize(30);
    std::vector<std::uint8_t> farOffset = bmp_;
    // Byte 10 is the low byte of the little-endian pixel data offset in the BMP header, and the
    // error names that byte.
    farOffset[10] = 0xFF;  // pixel data offset far past the end
    // An offset of -1 means no byte is named, and a null text leaves the wording open. Unknown
    // content under a known extension goes to that extension's reader, which reports damage at
    // byte 0, while under .txt the kind is Unsupported.
    const struct {
        QString path;
        Kind kind;
        std::int64_t offset;
        const char* text;  // the whole text, when it is pinned
    } cases[] = {
        {write(QStringLiteral("text.jpg"), {'n', 'o', 't', 'e'}), Kind::Damaged, 0,
         "damaged at byte 0: Not a JPEG file: starts with 0x6e 0x6f"},
        {write(QStringLiteral("text.bmp"), {'n', 'o', 't', 'e'}), Kind::Damaged, 0,
         "damaged at byte 0: not a BMP file"},
        {write(QStringLiteral("text.png"), {'n', 'o', 't', 'e'}), Kind::Damaged, 0,
         "damaged at byte 0: not a PNG file"},
        {write(QStringLiteral("cut.jpg"), headerOnly), Kind::Damaged, 30, nullptr},
        {write(QStringLiteral("far.bmp"), farOffset), Kind::Damaged, 10,
         "damaged at byte 10: pixel data offset outside the file"},
        {write(QStringLiteral("huge.bmp"), testing::MakeBmp({.width = 30000, .height = 30000})),
         Kind::TooLarge, -1, "too large: 30000 x 30000 pixels"},
        {write(QStringLiteral("note.txt"), {'n', 'o', 't', 'e'}), Kind::Unsupported, -1,
         "unsupported kind of picture: .txt"},
        {write(QStringLiteral("empty.bmp"), {}), Kind::Damaged, 0, nullptr},
        {dir_.filePath(QStringLiteral("folder.jpg")), Kind::NotAFile, -1,
         "not a regular file: a folder"},
        {fifo, Kind::NotAFile, -1, "not a regular file"},
        {dir_.filePath(QStringLiteral("missing.bmp")), Kind::Absent, -1, "the file is absent"},
        {QString(), Kind::Absent, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto measured = MeasurePicture(c.path);
        const auto loaded = LoadPicture(c.path);
        ASSERT_FALSE(measured);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().kind, c.kind);
        EXPECT_EQ(loaded.error().offset, c.offset) << loaded.error().text().toStdString();
        // A size query must fail with the same text as a full load.
        EXPECT_EQ(measured.error().text(), loaded.error().text());
        if (c.text != nullptr) {
            EXPECT_EQ(loaded.error().text().toStdString(), c.text);
        }
    }
}

TEST(PictureErrorText, NamesTheKindTheByteAndTheDetail) {
    using Kind = PictureError::Kind;
    // The text is the kind's phrase, then "at byte N" when an offset is set, then the detail after
    // a colon.
    EXPECT_EQ(PictureError::Of(Kind::Damaged, QStringLiteral("Bogus marker length"), 4113).text(),
              QStringLiteral("damaged at byte 4113: Bogus marker length"));
    EXPECT_EQ(PictureError::Of(Kind::TooComplex).text(), QStringLiteral("too complex to decode"));
    EXPECT_EQ(PictureError::Of(Kind::Unreadable, QStringLiteral("Permission denied")).text(),
              QStringLiteral("cannot be read: Permission denied"));
    // shifted adds to an offset that is set (5 + 14 = 19) and leaves an unset -1 as it is.
    EXPECT_EQ(PictureError::Of(Kind::Damaged, {}, 5).shifted(14).offset, 19);
    EXPECT_EQ(PictureError::Of(Kind::Damaged).shifted(14).offset, -1);
}

}  // namespace
}  // namespace vorkel::imaging
