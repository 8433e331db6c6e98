// PNG pictures are composed while they decode (imaging::png::StreamPng into StreamedResample).

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/compose/composer.h"
#include "core/compose/failure_picture.h"
#include "core/imaging/picture.h"
#include "format_makers.h"

namespace vorkel::compose {
namespace {

using imaging::Bitmap32;

// The same fill goes to both routes compared below, so their pixels can match exactly.
constexpr std::uint32_t kFill = 0xFF204060u;

// A noise picture of `format` written as a PNG file.
QString WriteNoisePng(const QString& folder, const char* name, QImage::Format format, int width,
                      int height) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    QFile file(path);
    // An EXPECT rather than an ASSERT, since this function returns a path; a failed write shows up
    // again when the file is composed.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(vorkel::testing::MakeNoisePng(format, width, height));
    return path;
}

// mode is an Arrangement code, turn is in degrees, and filter is a Filter value.
struct ComposeCase {
    QSize target;
    int mode;
    int turn;
    int filter;
    Purpose purpose;
};

// Composed while it decodes, and loaded whole then composed: the same pixels.
void ExpectStreamedEqualsLoaded(const QString& path, QSize size) {
    // Between them the cases use every filter, all four quarter turns, arrangements 1, 2, 4 and 5,
    // and the pane.
    const ComposeCase cases[] = {
        {{100, 80}, 1, 0, 4, Purpose::Wallpaper},  {{100, 80}, 1, 90, 3, Purpose::Wallpaper},
        {{300, 150}, 2, 0, 2, Purpose::Wallpaper}, {{300, 150}, 5, 270, 1, Purpose::Wallpaper},
        {{40, 30}, 4, 180, 0, Purpose::Wallpaper}, {{100, 80}, 1, 0, 4, Purpose::Pane},
    };
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.target.width() << " mode " << c.mode << " turn "
                                          << c.turn << " filter " << c.filter);
        PictureOptions streamed;
        // With the automatic choice off, the given arrangement is used as it stands.
        streamed.autoArrangement = false;
        streamed.arrangement = static_cast<Arrangement>(c.mode);
        streamed.turn = TurnOfDegrees(c.turn);
        streamed.filter = static_cast<Filter>(c.filter);
        // The copy is taken before either call, so both routes start from the same options.
        PictureOptions loaded = streamed;
        // The target is left uninitialized, so a pixel the streamed compose misses is likely to
        // differ from the filled `expected`.
        Bitmap32 target = Bitmap32::Uninitialized(c.target.width(), c.target.height());
        ASSERT_TRUE(ComposeWallpaper(path, target, c.purpose, kFill, streamed));
        const auto picture =
            imaging::LoadPicture(path, NeededDecodeSize(size, c.target, c.purpose, loaded),
                                 imaging::PictureReading{true, kFill});
        ASSERT_TRUE(picture.has_value());
        Bitmap32 expected(c.target.width(), c.target.height());
        ASSERT_TRUE(ComposeLoaded(*picture, expected, c.purpose, kFill, loaded));
        ASSERT_EQ(target, expected);
    }
}

// Six QImage formats, all 157x111, cover 8-bit RGB, RGBA, grey and palette files as well as 16-bit
// RGBA and grey.
TEST(StreamedPng, EveryKindEqualsTheLoadedPictureComposed) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QImage::Format format;
    } made[] = {
        {"rgb.png", QImage::Format_RGB888},      {"rgba.png", QImage::Format_ARGB32},
        {"grey.png", QImage::Format_Grayscale8}, {"palette.png", QImage::Format_Indexed8},
        {"rgba16.png", QImage::Format_RGBA64},   {"grey16.png", QImage::Format_Grayscale16},
    };
    for (const auto& m : made) {
        SCOPED_TRACE(m.name);
        ExpectStreamedEqualsLoaded(WriteNoisePng(dir.path(), m.name, m.format, 157, 111),
                                   QSize(157, 111));
    }
    // From the PNG Suite: grey 1-bit and grey + alpha, palette 2-bit, RGB and grey with a tRNS
    // colour, 16-bit RGBA, interlaced.
    for (const char* name :
         {"basn0g01.png", "basn4a08.png", "basn3p02.png", "ftbrn2c08.png", "ftbbn0g04.png",
          "basn6a16.png", "ftbwn0g16.png", "ibasn2c08.png", "iftbbn3p08.png"}) {
        SCOPED_TRACE(name);
        // VORKEL_FIXTURES_DIR is a string literal joined to the folder path at compile time.
        ExpectStreamedEqualsLoaded(
            QStringLiteral(VORKEL_FIXTURES_DIR "/pictures/png/") + QString::fromLatin1(name),
            QSize(32, 32));
    }
}

// A PNG cut short after its rows have begun fails clearly: the failure picture, no part of the
// picture, and the reason.
TEST(StreamedPng, CutShortMidStreamFailsWithTheReason) {
    QTemporaryDir dir;
    const QString whole = WriteNoisePng(dir.path(), "whole.png", QImage::Format_RGB888, 400, 300);
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // The reference is the failure picture drawn at the target's size of 200x150.
    Bitmap32 failure(200, 150);
    DrawFailurePicture(failure);
    // The file is cut after half, nine tenths and almost all of its bytes, so each cut falls after
    // the rows have begun.
    for (const double kept : {0.5, 0.9, 0.999}) {
        SCOPED_TRACE(kept);
        const QString path = dir.filePath(QStringLiteral("cut.png"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The byte count is bytes * kept truncated; for example, a 1000-byte file at 0.999 keeps
        // 999 bytes.
        out.write(bytes.left(static_cast<qsizetype>(static_cast<double>(bytes.size()) * kept)));
        out.close();
        PictureOptions options;
        options.filter = Filter::Mitchell;
        Bitmap32 target(200, 150);
        imaging::PictureError why;
        EXPECT_FALSE(ComposeWallpaper(path, target, Purpose::Wallpaper, kFill, options, &why));
        // The whole target must equal the failure picture, so no decoded row may be left behind.
        EXPECT_EQ(target, failure);
        EXPECT_EQ(why.kind, imaging::PictureError::Kind::Damaged);
        // The reason carries a Damaged kind and some detail text.
        EXPECT_FALSE(why.detail.isEmpty());
    }
}

}  // namespace
}  // namespace vorkel::compose
