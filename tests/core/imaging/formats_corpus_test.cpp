// The corpus of tests/data/pictures (PNG Suite, libwebp, libheif, Pillow and libpng test files),
// driven by each format's MANIFEST.tsv: every `decode` file measures and loads upright at the
// listed size, and its pixels are within the format's tolerance of the independent decoder's
// rendering (ref/<file>.png, laid on black like our load); every `reject` file fails to load;
// `either` files may do either. No file crashes.
#include <cmath>
#include <iostream>

#include <QImage>

#include <gtest/gtest.h>

#include "core/imaging/picture.h"
#include "manifest.h"

namespace vorkel::imaging {
namespace {

using testing::ManifestRow;

struct Difference {
    double psnr = INFINITY;
    int maxChannel = 0;
};

// `decoded` (loaded on black) against `reference` (straight alpha) laid on black.
Difference Compare(const Bitmap32& decoded, const QImage& reference) {
    const QImage ref = reference.convertToFormat(QImage::Format_ARGB32);
    double squares = 0;
    Difference d;
    for (int y = 0; y < ref.height(); ++y) {
        const auto* refRow = reinterpret_cast<const QRgb*>(ref.constScanLine(y));
        for (int x = 0; x < ref.width(); ++x) {
            const int alpha = qAlpha(refRow[x]);
            const std::uint32_t ours = decoded.pixel(x, y);
            for (const int shift : {16, 8, 0}) {
                const int expected =
                    (static_cast<int>((refRow[x] >> shift) & 0xFF) * alpha + 127) / 255;
                const int diff = std::abs(static_cast<int>((ours >> shift) & 0xFF) - expected);
                d.maxChannel = std::max(d.maxChannel, diff);
                squares += diff * diff;
            }
        }
    }
    const double samples = 3.0 * ref.width() * ref.height();
    if (squares > 0) {
        d.psnr = 10 * std::log10(255.0 * 255.0 / (squares / samples));
    }
    return d;
}

struct Tolerance {
    int maxChannel;
    double minPsnr;
};

void CheckFormat(const char* format, Tolerance tolerance) {
    const QString folder = QStringLiteral(VORKEL_FIXTURES_DIR "/pictures/") + QLatin1String(format);
    QString error;
    const auto manifest = testing::ReadManifest(folder, &error);
    ASSERT_TRUE(manifest) << error.toStdString();
    int decoded = 0;
    for (const ManifestRow& row : manifest->rows) {
        SCOPED_TRACE(row.file.toStdString() + " (" + row.expected.toStdString() + ")");
        const QString path = manifest->pathOf(row);
        const auto measured = MeasurePicture(path);
        const auto loaded = LoadPicture(path);
        if (loaded) {
            // Whatever the verdict, what loads measures at the size it loads at.
            EXPECT_EQ(measured, loaded->originalSize);
            EXPECT_EQ(loaded->originalSize, QSize(loaded->bitmap.width(), loaded->bitmap.height()));
        }
        if (row.expected == u"reject") {
            EXPECT_FALSE(loaded);
            continue;
        }
        if (row.expected != u"decode") {
            std::cout << "[corpus] " << format << '/' << row.file.toStdString() << " ("
                      << row.expected.toStdString() << "): "
                      << (loaded ? "loaded" : (measured ? "measured, not loaded" : "refused"))
                      << '\n';
            continue;
        }
        ASSERT_TRUE(row.width && row.height);
        const QSize declared(static_cast<int>(*row.width), static_cast<int>(*row.height));
        EXPECT_EQ(measured, declared);
        EXPECT_TRUE(loaded);
        const QImage reference(folder + u"/ref/" + row.file + u".png");
        EXPECT_EQ(reference.size(), declared);
        if (!loaded || loaded->originalSize != declared || reference.size() != declared) {
            ADD_FAILURE() << "not loaded at the size of its reference";
            continue;
        }
        ++decoded;
        const Difference d = Compare(loaded->bitmap, reference);
        std::cout << "[corpus] " << format << '/' << row.file.toStdString() << ": PSNR " << d.psnr
                  << " dB, largest difference " << d.maxChannel << '\n';
        EXPECT_LE(d.maxChannel, tolerance.maxChannel) << "PSNR " << d.psnr;
        EXPECT_GE(d.psnr, tolerance.minPsnr);
    }
    EXPECT_GT(decoded, 0);
}

// Tolerances. PNG, GIF and TIFF are lossless: ImageMagick rounds 16-bit samples where libspng
// and libtiff truncate (1 step); libtiff's and ImageMagick's CMYK and YCbCr conversions agree to
// 1 step. WebP and HEIF references come from vips and heif-convert over the same codec
// libraries: the same pixels, with 2 steps left for other builds of them.
TEST(FormatsCorpus, Png) {
    CheckFormat("png", {1, 50.0});
}

TEST(FormatsCorpus, Webp) {
    CheckFormat("webp", {2, 50.0});
}

TEST(FormatsCorpus, Heif) {
    CheckFormat("heif", {2, 50.0});
}

TEST(FormatsCorpus, Tiff) {
    CheckFormat("tiff", {1, 50.0});
}

TEST(FormatsCorpus, Gif) {
    CheckFormat("gif", {0, INFINITY});
}

}  // namespace
}  // namespace vorkel::imaging
