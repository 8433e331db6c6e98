#include "core/imaging/picture_formats.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/imaging/picture.h"

namespace vorkel::imaging {
namespace {

TEST(PictureFormats, ExtensionsInAnyLetterCase) {
    struct Case {
        const char* path;
        PictureFormat format;
    };
    const Case cases[] = {
        {"/p/a.PNG", PictureFormat::Png},   {"b.webp", PictureFormat::Webp},
        {"c.HEIC", PictureFormat::Heif},    {"d.heif", PictureFormat::Heif},
        {"e.Avif", PictureFormat::Heif},    {"f.tif", PictureFormat::Tiff},
        {"g.TIFF", PictureFormat::Tiff},    {"h.gif", PictureFormat::Gif},
        {"i.jpeg", PictureFormat::Jpeg},    {"j.bmp", PictureFormat::Bmp},
        {"/p/png", PictureFormat::Unknown}, {"k.png.txt", PictureFormat::Unknown},
        {"lpng", PictureFormat::Unknown},   {"/p.gif/m", PictureFormat::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFromExtension(QString::fromUtf8(c.path)), c.format) << c.path;
        EXPECT_EQ(HasPictureExtension(QString::fromUtf8(c.path)),
                  c.format != PictureFormat::Unknown)
            << c.path;
    }
}

TEST(PictureFormats, TheDialogFilterOffersEveryExtension) {
    const QString filter = PictureDialogFilter();
    for (const QString& extension : PictureExtensions()) {
        EXPECT_TRUE(filter.contains(u" *." % extension % u' ') ||
                    filter.contains(u"(*." % extension % u' ') ||
                    filter.contains(u" *." % extension % u')'))
            << extension.toStdString();
    }
}

TEST(PictureFormats, ContentSignatures) {
    struct Case {
        QByteArray head;
        PictureFormat format;
    };
    const Case cases[] = {
        {QByteArray("\xFF\xD8\xFF\xE0", 4), PictureFormat::Jpeg},
        {QByteArray("\x89PNG\r\n\x1A\n", 8), PictureFormat::Png},
        {QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), PictureFormat::Webp},
        {QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), PictureFormat::Unknown},
        {QByteArray("\0\0\0\x18"
                    "ftypheic\0\0\0\0mif1heic",
                    24),
         PictureFormat::Heif},
        {QByteArray("\0\0\0\x1C"
                    "ftypavif\0\0\0\0avifmif1miaf",
                    28),
         PictureFormat::Heif},
        {QByteArray("\0\0\0\x14"
                    "ftypmif1\0\0\0\0mif1",
                    20),
         PictureFormat::Heif},
        {QByteArray("\0\0\0\x14"
                    "ftypisom\0\0\0\0isom",
                    20),
         PictureFormat::Unknown},  // a video
        {QByteArray("II*\0", 4), PictureFormat::Tiff},
        {QByteArray("MM\0*", 4), PictureFormat::Tiff},
        {QByteArray("GIF89a", 6), PictureFormat::Gif},
        {QByteArray("GIF87a", 6), PictureFormat::Gif},
        {QByteArray("BM", 2), PictureFormat::Bmp},
        {QByteArray("\xD7\xCD\xC6\x9A", 4), PictureFormat::Wmf},
        {QByteArray("\x89PN", 3), PictureFormat::Unknown},
        {QByteArray(), PictureFormat::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SniffFormat(reinterpret_cast<const std::uint8_t*>(c.head.constData()),
                              static_cast<std::size_t>(c.head.size())),
                  c.format)
            << c.head.toHex().toStdString();
    }
}

// A file whose content and extension disagree loads by its content; a file of no known content
// loads by nothing.
TEST(PictureFormats, ContentDecidesOverTheExtension) {
    QTemporaryDir dir;
    const QString png = QStringLiteral(VORKEL_FIXTURES_DIR "/pictures/png/basn6a08.png");
    const QString named = dir.filePath(QStringLiteral("really-a-png.jpg"));
    ASSERT_TRUE(QFile::copy(png, named));
    EXPECT_EQ(FormatOfFile(named), PictureFormat::Png);
    EXPECT_EQ(MeasurePicture(named), QSize(32, 32));
    EXPECT_TRUE(LoadPicture(named));

    const QString text = dir.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all\n");
    file.close();
    EXPECT_FALSE(MeasurePicture(text));
    EXPECT_FALSE(LoadPicture(text));
}

}  // namespace
}  // namespace vorkel::imaging
