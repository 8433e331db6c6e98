// The shared picture corpus, driven by its MANIFEST.tsv files: every `decode` file measures and
// loads at the listed size and looks like its reference rendering, every `reject` file fails
// both ways, and `either` / `decode-warn` files may do either but stay consistent.
#include <cmath>
#include <iostream>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTransform>

#include <gtest/gtest.h>

#include "core/imaging/picture.h"
#include "corpus_references.h"
#include "manifest.h"

namespace vorkel::imaging {
namespace {

using testing::Manifest;
using testing::ManifestRow;

struct Difference {
    double psnr = INFINITY;  // over the colour channels of the compared pixels
    int maxChannel = 0;
};

// Compares the colours of `decoded` with `reference` where the reference is not fully
// transparent (those pixels are undefined in the formats' own terms).
Difference Compare(const Bitmap32& decoded, const QImage& reference) {
    const QImage ref = reference.convertToFormat(QImage::Format_ARGB32);
    double squares = 0;
    qint64 samples = 0;
    Difference d;
    for (int y = 0; y < ref.height(); ++y) {
        const auto* refRow = reinterpret_cast<const QRgb*>(ref.constScanLine(y));
        for (int x = 0; x < ref.width(); ++x) {
            if (qAlpha(refRow[x]) == 0) {
                continue;
            }
            const QRgb ours = decoded.pixel(x, y);
            for (const int shift : {16, 8, 0}) {
                const int diff = std::abs(static_cast<int>((ours >> shift) & 0xFF) -
                                          static_cast<int>((refRow[x] >> shift) & 0xFF));
                d.maxChannel = std::max(d.maxChannel, diff);
                squares += diff * diff;
                ++samples;
            }
        }
    }
    if (samples > 0 && squares > 0) {
        d.psnr = 10 * std::log10(255.0 * 255.0 / (squares / static_cast<double>(samples)));
    }
    return d;
}

// The best match among the file's references; nothing when none exists at the decoded size.
// A reference of swapped size shows the EXIF orientation applied: we keep the stored
// orientation here (this test reads the pictures as stored), so it is compared after a
// clockwise turn.
std::optional<Difference> BestReferenceMatch(const QString& format, const Manifest& manifest,
                                             const ManifestRow& row, const Bitmap32& decoded) {
    std::optional<Difference> best;
    for (const QString& name : testing::ReferencesFor(format, row.file)) {
        const QImage ref(manifest.folder + u'/' + name);
        if (ref.isNull()) {
            continue;
        }
        Bitmap32 candidate = decoded;
        if (ref.size() == QSize(decoded.height(), decoded.width()) &&
            decoded.width() != decoded.height()) {
            candidate.rotate90Clockwise();
        }
        if (ref.size() != QSize(candidate.width(), candidate.height())) {
            continue;
        }
        const Difference d = Compare(candidate, ref);
        if (!best || d.psnr > best->psnr) {
            best = d;
        }
    }
    return best;
}

std::optional<QSize> DeclaredSize(const ManifestRow& row) {
    if (!row.width || !row.height) {
        return std::nullopt;
    }
    return QSize(static_cast<int>(*row.width), static_cast<int>(*row.height));
}

// Tolerances: BMP decodes are exact up to rounding of scaled bit fields; JPEG references come
// from other decoders (other IDCT and chroma upsampling: go_video-001.rgb.jpeg, RGB with 2x2
// subsampled channels, differs most, at 28 dB) or are the uncompressed original.
// `measureSeesAll`: measuring refuses every file that loading refuses (BMP: the header and the
// presence of the declared data decide both). A JPEG is measured from its frame header alone, so
// damage in its entropy data shows only when it is loaded.
struct Tolerance {
    int maxChannel;
    double minPsnr;
    bool measureSeesAll;
};

void CheckCorpus(const QString& format, Tolerance tolerance) {
    const QString root = testing::TestdataDir();
    if (root.isEmpty()) {
        std::cout << "[corpus] " << VORKEL_TESTDATA_DIR
                  << " is absent (outside this workplace): corpus table skipped\n";
        GTEST_SKIP() << "shared corpus absent";
    }
    QString error;
    const auto manifest = testing::ReadManifest(root + u'/' + format, &error);
    ASSERT_TRUE(manifest) << error.toStdString();
    int decoded = 0;
    int compared = 0;
    int rejected = 0;
    for (const ManifestRow& row : manifest->rows) {
        if (row.expected == u"reference") {
            continue;
        }
        SCOPED_TRACE(row.file.toStdString() + " (" + row.expected.toStdString() + ")");
        const QString path = manifest->pathOf(row);
        ASSERT_TRUE(QFileInfo::exists(path));
        // The manifests give sizes as stored: the camera orientation is left out here (it is
        // tested on its own).
        const PictureReading asStored{false, 0xFF000000u};
        const auto measured = MeasurePictureWith(path, asStored);
        const auto loaded = LoadPicture(path, std::nullopt, asStored);

        if (row.expected == u"reject") {
            if (loaded && FormatOfFile(path) != FormatFromExtension(path)) {
                // Another format's content under this extension: read by its content.
                std::cout << "[corpus] " << row.file.toStdString()
                          << " (reject): loads by its content, not its extension\n";
                ++rejected;
                continue;
            }
            EXPECT_FALSE(loaded);
            if (tolerance.measureSeesAll) {
                EXPECT_FALSE(measured);
            } else if (measured) {
                std::cout << "[corpus] " << row.file.toStdString()
                          << " (reject): measures, refused when loaded\n";
            }
            ++rejected;
            continue;
        }
        if (loaded) {
            // Whatever the verdict, a picture that loads also measures, at its own size.
            EXPECT_TRUE(measured);
            EXPECT_EQ(loaded->originalSize, QSize(loaded->bitmap.width(), loaded->bitmap.height()));
            if (measured) {
                EXPECT_EQ(*measured, loaded->originalSize);
            }
            if (const auto declared = DeclaredSize(row)) {
                EXPECT_EQ(loaded->originalSize, *declared);
            }
        }
        if (row.expected == u"decode") {
            const auto declared = DeclaredSize(row);
            ASSERT_TRUE(declared);
            EXPECT_EQ(measured, declared);
            ASSERT_TRUE(loaded);
            ++decoded;
            if (const auto match = BestReferenceMatch(format, *manifest, row, loaded->bitmap)) {
                ++compared;
                std::cout << "[corpus] " << row.file.toStdString() << ": PSNR " << match->psnr
                          << " dB, largest difference " << match->maxChannel << '\n';
                EXPECT_LE(match->maxChannel, tolerance.maxChannel) << "PSNR " << match->psnr;
                EXPECT_GE(match->psnr, tolerance.minPsnr);
            }
            continue;
        }
        // either, decode-warn: report what this reader chose. A damaged file that loads shows
        // what its reference shows (the part that survived, filled as libjpeg fills it).
        if (loaded && row.expected == u"decode-warn") {
            if (const auto match = BestReferenceMatch(format, *manifest, row, loaded->bitmap)) {
                std::cout << "[corpus] " << row.file.toStdString() << ": PSNR " << match->psnr
                          << " dB against its reference\n";
                EXPECT_GE(match->psnr, tolerance.minPsnr);
            }
        }
        std::cout << "[corpus] " << format.toStdString() << '/' << row.file.toStdString() << " ("
                  << row.expected.toStdString()
                  << "): " << (loaded ? "loaded" : (measured ? "measured, not loaded" : "refused"))
                  << '\n';
    }
    std::cout << "[corpus] " << format.toStdString() << ": " << decoded << " decoded (" << compared
              << " compared with a reference), " << rejected << " rejected\n";
    EXPECT_GT(decoded, 0);
}

TEST(Corpus, BmpFilesFollowTheirVerdicts) {
    CheckCorpus(QStringLiteral("bmp"), {1, 45.0, true});
}

TEST(Corpus, JpegFilesFollowTheirVerdicts) {
    CheckCorpus(QStringLiteral("jpeg"), {255, 25.0, false});
}

}  // namespace
}  // namespace vorkel::imaging
