/*
 * Checks how picture kinds are told apart: by file extension in any letter case, by the first
 * bytes of the content, and by both together, where the content wins. It also checks the
 * open-dialog filter list. That list must start with an all-pictures filter, then give one filter
 * per kind, and end with an all-files filter, and the masks of the middle filters must add up
 * exactly to those of the first. MasksOf and LowerMasksOf pull the bare extensions out of one
 * filter string for that check.
 */
#include "core/imaging/picture_formats.h"

#include <set>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/imaging/picture.h"

namespace vorkel::imaging {
namespace {

// Only the last dot-separated part of the file name counts. "k.png.txt" is Unknown, a name without
// a dot such as "lpng" or "/p/png" is Unknown, and a dot in a folder name ("/p.gif/m") is not
// taken as the extension.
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
        // HasPictureExtension must agree with FormatFromExtension in every case: true just when
        // the format is known.
        EXPECT_EQ(HasPictureExtension(QString::fromUtf8(c.path)),
                  c.format != PictureFormat::Unknown)
            << c.path;
    }
}

// The masks of a filter "Name (*.a *.b)", without the "*.".
QStringList MasksOf(const QString& filter) {
    const qsizetype open = filter.indexOf(u'(');
    // Assumes the filter ends with ')'. For "Name (*.a *.b)", open is 5, so mid(6, 14 - 5 - 2 = 7)
    // gives "*.a *.b", which splits into two masks.
    QStringList masks = filter.mid(open + 1, filter.size() - open - 2).split(u' ');
    for (QString& mask : masks) {
        // Strips the leading "*.", so "*.a" becomes "a".
        mask.remove(0, 2);
    }
    return masks;
}

// The masks in lower case, each once, after checking that each comes in lower and upper case
// (a dialog that heeds letter case shows "PHOTO.JPG" as well as "photo.jpg").
QStringList LowerMasksOf(const QString& filter) {
    const QStringList masks = MasksOf(filter);
    QStringList lower;
    for (const QString& mask : masks) {
        // Each mask's lower- and upper-case spellings must both be listed, so a mask in mixed case
        // such as "Jpg" fails unless "jpg" and "JPG" are there too.
        EXPECT_TRUE(masks.contains(mask.toLower()) && masks.contains(mask.toUpper()))
            << mask.toStdString() << " in " << filter.toStdString();
        // Only the lower-case spelling is kept, so each extension counts once in the comparisons
        // that follow.
        if (mask == mask.toLower()) {
            lower << mask;
        }
    }
    return lower;
}

// All pictures first with every extension the picture test takes, then one filter per kind whose
// masks name that one kind and together are all pictures, each once, then all files.
TEST(PictureFormats, TheDialogFiltersGroupEveryExtensionByKind) {
    const QStringList filters = PictureDialogFilters();
    ASSERT_GE(filters.size(), 3);
    // The first and last filters are pinned here. Only the filters between them are read per kind
    // below.
    ASSERT_TRUE(filters.constFirst().startsWith(u"All pictures (*."));
    EXPECT_EQ(filters.constLast(), u"All files (*)");
    QStringList all = LowerMasksOf(filters.constFirst());
    // Every extension from PictureExtensions must be offered by the all-pictures filter and be
    // recognised in upper case too.
    for (const QString& extension : PictureExtensions()) {
        EXPECT_TRUE(all.contains(extension)) << extension.toStdString();
        EXPECT_TRUE(HasPictureExtension(QString(u"a." % extension.toUpper())))
            << extension.toStdString();
    }
    QStringList byKind;
    std::set<PictureFormat> kinds;
    for (const QString& filter : filters.mid(1, filters.size() - 2)) {
        const QStringList masks = LowerMasksOf(filter);
        // A filter's kind is read from its first mask. Every other mask must map to the same kind,
        // and inserting into kinds fails if a second filter claims that kind.
        const PictureFormat kind = FormatFromExtension(QString(u"a." % masks.constFirst()));
        EXPECT_NE(kind, PictureFormat::Unknown) << filter.toStdString();
        EXPECT_TRUE(kinds.insert(kind).second) << "twice: " << filter.toStdString();
        for (const QString& mask : masks) {
            EXPECT_EQ(FormatFromExtension(QString(u"a." % mask)), kind) << filter.toStdString();
        }
        byKind << masks;
    }
    EXPECT_EQ(kinds.size(), 8U);
    all.sort();
    byKind.sort();
    // Once both lists are sorted, the per-kind masks must equal the all-pictures masks. So no kind
    // filter drops or adds an extension, and removeDuplicates returning 0 shows each extension is
    // named once.
    EXPECT_EQ(byKind, all);
    EXPECT_EQ(all.removeDuplicates(), 0);
}

// A RIFF container counts as WebP only with "WEBP" at byte 8. An ftyp box counts as HEIF for the
// heic, avif and mif1 brands but not isom. A head cut short of the PNG signature, or an empty
// head, is Unknown.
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
    // A PNG fixture copied under a .jpg name must be reported as PNG, measured at 32 x 32 and
    // loaded.
    EXPECT_EQ(FormatOfFile(named), PictureFormat::Png);
    EXPECT_EQ(MeasurePicture(named), QSize(32, 32));
    EXPECT_TRUE(LoadPicture(named));

    const QString text = dir.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all\n");
    // Closing flushes the text, so the file is complete on disk before it is measured.
    file.close();
    // Text under a .png name gives neither a size nor a picture: the extension alone does not make
    // it load.
    EXPECT_FALSE(MeasurePicture(text));
    EXPECT_FALSE(LoadPicture(text));
}

}  // namespace
}  // namespace vorkel::imaging
