// The shared metafile corpus: every `decode` file measures with the manifest's size (or, for a
// non-placeable file, a size of its own) and renders at that size, every `reject` file fails
// cleanly, `either` files never crash; the one reference rendering is matched.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "core/imaging/wmf/wmf_player.h"
#include "manifest.h"

namespace vorkel::imaging::wmf {
namespace {

using testing::ManifestRow;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const std::uint8_t* Bytes(const QByteArray& data) {
    return reinterpret_cast<const std::uint8_t*>(data.constData());
}

std::optional<testing::Manifest> WmfManifest() {
    const QString root = testing::TestdataDir();
    if (root.isEmpty()) {
        return std::nullopt;
    }
    return testing::ReadManifest(root + u"/wmf");
}

#define SKIP_WITHOUT_CORPUS(manifest)                                                          \
    if (!(manifest)) {                                                                         \
        GTEST_SKIP() << "the shared corpus (VORKEL_TESTDATA_DIR/wmf) is absent: outside this " \
                        "workplace the corpus test does not run";                              \
    }

TEST(WmfCorpus, EveryFileHasTheVerdictTheManifestExpects) {
    const auto manifest = WmfManifest();
    SKIP_WITHOUT_CORPUS(manifest);
    int checked = 0;
    for (const ManifestRow& row : manifest->rows) {
        if (row.expected == u"reference") {
            continue;
        }
        SCOPED_TRACE(row.file.toStdString());
        const QByteArray data = ReadAll(manifest->pathOf(row));
        ASSERT_FALSE(data.isEmpty());
        const auto size = static_cast<std::size_t>(data.size());
        const auto measured = MeasureWmf(Bytes(data), size);
        const auto rendered = RenderWmf(Bytes(data), size);
        if (row.expected == u"reject") {
            EXPECT_FALSE(measured);
            EXPECT_FALSE(rendered);
        } else if (row.expected == u"decode") {
            ASSERT_TRUE(measured);
            if (row.width && row.height) {
                EXPECT_EQ(measured->width(), *row.width);
                EXPECT_EQ(measured->height(), *row.height);
            }
            ASSERT_TRUE(rendered);
            EXPECT_EQ(rendered->width(), measured->width());
            EXPECT_EQ(rendered->height(), measured->height());
        } else {
            // either: whichever it does, measuring and rendering agree.
            EXPECT_EQ(measured.has_value(), rendered.has_value());
            if (measured && rendered) {
                EXPECT_EQ(QSize(rendered->width(), rendered->height()), *measured);
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

TEST(WmfCorpus, GoodFilesCutShortAreRefused) {
    // Cuts inside the placeable header, inside the metafile header, in the middle of the records
    // and just before the end record.
    const auto manifest = WmfManifest();
    SKIP_WITHOUT_CORPUS(manifest);
    for (const ManifestRow& row : manifest->rows) {
        if (row.expected != u"decode" || row.group != u"good") {
            continue;
        }
        SCOPED_TRACE(row.file.toStdString());
        const QByteArray data = ReadAll(manifest->pathOf(row));
        for (const qsizetype cut :
             {qsizetype{10}, qsizetype{30}, data.size() / 2, data.size() - 6}) {
            const QByteArray shortened = data.left(cut);
            EXPECT_FALSE(MeasureWmf(Bytes(shortened), static_cast<std::size_t>(cut))) << cut;
            EXPECT_FALSE(RenderWmf(Bytes(shortened), static_cast<std::size_t>(cut))) << cut;
        }
    }
}

// The reference rendering was made at 72 dpi (82 x 82 pixels for the 110 x 110 picture), so the
// file is played at the reference's size. Tolerance: at most 3% of the pixels may differ by more
// than 96 in a channel (edges of the circle and its outline fall on slightly different pixels).
TEST(WmfCorpus, DrawingMatchesItsReferenceRendering) {
    const auto manifest = WmfManifest();
    SKIP_WITHOUT_CORPUS(manifest);
    const QImage reference = QImage(manifest->folder + u"/ref/pil_drawing_wmf_ref.png")
                                 .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull());
    const QByteArray data = ReadAll(manifest->folder + u"/good/pil_drawing.wmf");
    const auto rendered =
        RenderWmfAtSize(Bytes(data), static_cast<std::size_t>(data.size()), reference.size());
    ASSERT_TRUE(rendered);
    int differing = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb want = reference.pixel(x, y);
            const std::uint32_t got = rendered->pixel(x, y);
            const int delta =
                std::max({std::abs(qRed(want) - static_cast<int>((got >> 16) & 0xFF)),
                          std::abs(qGreen(want) - static_cast<int>((got >> 8) & 0xFF)),
                          std::abs(qBlue(want) - static_cast<int>(got & 0xFF))});
            if (delta > 96) {
                ++differing;
            }
        }
    }
    const int total = reference.width() * reference.height();
    EXPECT_LE(differing, total * 3 / 100) << differing << " of " << total << " pixels differ";
}

}  // namespace
}  // namespace vorkel::imaging::wmf
