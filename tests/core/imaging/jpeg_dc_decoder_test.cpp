// The DC-only decoder of JPEGs at 1/8: over the shared JPEG corpus it gives libjpeg's own 1/8
// pixels wherever it takes a file, it takes every clean 4:4:4 and greyscale baseline file, and
// a load through it (with libjpeg for what it does not take) ends exactly as libjpeg alone does,
// on the corpus and on damaged copies of files it takes.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QFile>

#include <gtest/gtest.h>

#include "core/imaging/jpeg/jpeg_dc_decoder.h"
#include "manifest.h"

namespace vorkel::imaging::jpeg {
namespace {

using testing::Manifest;
using testing::ManifestRow;

std::vector<std::uint8_t> ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

PictureResult<LoadedPicture> LoadEighth(const std::vector<std::uint8_t>& bytes,
                                        JpegDecoders decoders) {
    return LoadJpegWith(JpegInput::FromMemory(bytes.data(), bytes.size()), QSize(1, 1), decoders);
}

// The largest difference of a colour channel; -1 when the sizes differ.
int LargestDifference(const Bitmap32& a, const Bitmap32& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return -1;
    }
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            for (const int shift : {24, 16, 8, 0}) {
                const int d = std::abs(static_cast<int>((a.pixel(x, y) >> shift) & 0xFF) -
                                       static_cast<int>((b.pixel(x, y) >> shift) & 0xFF));
                largest = std::max(largest, d);
            }
        }
    }
    return largest;
}

// Both loads ended the same way: the same pixels (within one level a channel), or both failed
// with the same reason.
void ExpectSameEnd(const PictureResult<LoadedPicture>& ours,
                   const PictureResult<LoadedPicture>& libjpeg, const std::string& what) {
    ASSERT_EQ(ours.has_value(), libjpeg.has_value()) << what;
    if (!ours) {
        EXPECT_EQ(ours.error().text(), libjpeg.error().text()) << what;
        return;
    }
    EXPECT_EQ(ours->originalSize, libjpeg->originalSize) << what;
    const int difference = LargestDifference(ours->bitmap, libjpeg->bitmap);
    EXPECT_TRUE(difference >= 0 && difference <= 1) << what << ": " << difference;
}

std::optional<Manifest> JpegCorpus() {
    if (testing::TestdataDir().isEmpty()) {
        return std::nullopt;
    }
    return testing::ReadManifest(testing::TestdataDir() + QStringLiteral("/jpeg"));
}

bool CleanFullResolution(const ManifestRow& row) {
    return row.expected == QStringLiteral("decode") &&
           (row.info.startsWith(QStringLiteral("baseline P8 3comp 1x1,1x1,1x1")) ||
            row.info.startsWith(QStringLiteral("baseline P8 1comp")));
}

TEST(JpegDcDecoder, GivesLibjpegsPixelsOverTheCorpus) {
    const auto corpus = JpegCorpus();
    if (!corpus) {
        GTEST_SKIP() << "the shared JPEG corpus is absent";
    }
    int taken = 0;
    for (const ManifestRow& row : corpus->rows) {
        const std::vector<std::uint8_t> bytes = ReadBytes(corpus->pathOf(row));
        const std::string what = row.file.toStdString();
        const auto libjpeg = LoadEighth(bytes, JpegDecoders::LibjpegOnly);
        const auto alone = LoadEighth(bytes, JpegDecoders::DcOnlyAlone);
        if (alone) {
            ++taken;
            ASSERT_TRUE(libjpeg.has_value()) << what;
            EXPECT_EQ(LargestDifference(alone->bitmap, libjpeg->bitmap), 0) << what;
        } else if (CleanFullResolution(row)) {
            ADD_FAILURE() << what << " not taken: " << alone.error().text().toStdString();
        }
        ExpectSameEnd(LoadEighth(bytes, JpegDecoders::DcOnlyFirst), libjpeg, what);
    }
    EXPECT_GE(taken, 15);
}

// Damaged copies of files the decoder takes (restart markers, greyscale, a large photo's
// start): cut short, a byte changed, a marker put inside the data.
TEST(JpegDcDecoder, DamagedCopiesEndAsLibjpegEnds) {
    const auto corpus = JpegCorpus();
    if (!corpus) {
        GTEST_SKIP() << "the shared JPEG corpus is absent";
    }
    for (const char* name :
         {"good/jd_restarts.jpg", "good/ljt_testimggray.jpg", "good/go_video-001.q50.444.jpeg",
          "questionable/jd_dc-predictor-overflow.jpg"}) {
        const std::vector<std::uint8_t> clean =
            ReadBytes(corpus->folder + QStringLiteral("/") + QString::fromLatin1(name));
        ASSERT_FALSE(clean.empty()) << name;
        const std::size_t n = clean.size();
        const std::vector<std::function<void(std::vector<std::uint8_t>&)>> damages = {
            [](auto& b) { b.resize(b.size() * 3 / 4); },
            [](auto& b) { b.resize(b.size() - 2); },  // no end of image
            [](auto& b) { b.resize(b.size() - 3); },
            [n](auto& b) { b[n * 2 / 3] ^= 0x5A; },
            [n](auto& b) { b[n - 20] = 0xFF; },
            [n](auto& b) {
                b[n / 2] = 0xFF;
                b[n / 2 + 1] = 0xD3;  // a restart marker out of place
            },
            [n](auto& b) {
                b[n - 4] = 0xFF;
                b[n - 3] = 0xC4;  // a marker other than the end of image after the data
            },
            [](auto& b) {
                b.insert(b.end() - 2, {0x12, 0x34, 0x56});
            },  // bytes before the end
        };
        for (std::size_t i = 0; i < damages.size(); ++i) {
            std::vector<std::uint8_t> bytes = clean;
            damages[i](bytes);
            ExpectSameEnd(LoadEighth(bytes, JpegDecoders::DcOnlyFirst),
                          LoadEighth(bytes, JpegDecoders::LibjpegOnly),
                          std::string(name) + " damage " + std::to_string(i));
        }
    }
}

// From a file, as the composer reads it: the decode that is not taken starts again from the
// file's beginning.
TEST(JpegDcDecoder, FileInputFallsBackFromTheStart) {
    const auto corpus = JpegCorpus();
    if (!corpus) {
        GTEST_SKIP() << "the shared JPEG corpus is absent";
    }
    for (const char* name : {"good/jd_restarts.jpg", "good/go_video-001.jpeg"}) {
        const QString path = corpus->folder + QStringLiteral("/") + QString::fromLatin1(name);
        std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
        ASSERT_NE(file, nullptr);
        const auto fromFile =
            LoadJpegWith(JpegInput::FromFile(file), QSize(1, 1), JpegDecoders::DcOnlyFirst);
        std::fclose(file);
        ExpectSameEnd(fromFile, LoadEighth(ReadBytes(path), JpegDecoders::LibjpegOnly), name);
    }
}

}  // namespace
}  // namespace vorkel::imaging::jpeg
