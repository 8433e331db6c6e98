#include "core/imaging/codec_library.h"

#include <cstring>

#include <QFile>

#include <gtest/gtest.h>

#include "core/imaging/picture.h"

namespace vorkel::imaging {
namespace {

// Whether a shared library whose file name contains `name` is mapped into this process.
bool Mapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

QString Fixture(const char* relative) {
    return QStringLiteral(VORKEL_FIXTURES_DIR "/pictures/") + QLatin1String(relative);
}

TEST(CodecLibrary, AMissingLibrarySaysWhichAndWhy) {
    CodecLibrary library("libvorkel-no-such-codec.so.3");
    EXPECT_FALSE(library.isOpen());
    EXPECT_TRUE(library.error().contains(QStringLiteral("libvorkel-no-such-codec.so.3")));
    std::size_t (*function)(const char*) = nullptr;
    EXPECT_FALSE(library.resolve(function, "strlen"));
    EXPECT_EQ(function, nullptr);
}

TEST(CodecLibrary, ResolvesTheLibrarysFunctionsAndNamesAMissingOne) {
    CodecLibrary library("libc.so.6");
    ASSERT_TRUE(library.isOpen()) << library.error().toStdString();
    decltype(&std::strlen) length = nullptr;
    ASSERT_TRUE(library.resolve(length, "strlen"));
    EXPECT_EQ(length("vorkel"), 6u);
    void (*missing)() = nullptr;
    EXPECT_FALSE(library.resolve(missing, "vorkel_no_such_function"));
    EXPECT_TRUE(library.error().contains(QStringLiteral("vorkel_no_such_function")));
}

struct Table {
    int filled = 0;
};

TEST(CodecLibrary, ATableIsFilledOnceAndAFailureKeepsItsReason) {
    int calls = 0;
    const auto failing = [&calls](Table&, QString& error) {
        ++calls;
        error = QStringLiteral("libexample.so.1 could not be loaded");
        return false;
    };
    QString whyNot;
    EXPECT_EQ(LoadCodecOnce<Table>(failing, &whyNot), nullptr);
    EXPECT_EQ(whyNot, QStringLiteral("libexample.so.1 could not be loaded"));
    QString again;
    EXPECT_EQ(LoadCodecOnce<Table>(failing, &again), nullptr);
    EXPECT_EQ(again, whyNot);
    EXPECT_EQ(calls, 1);

    const auto filling = [](Table& table, QString&) {
        table.filled = 7;
        return true;
    };
    const Table* table = LoadCodecOnce<Table>(filling, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->filled, 7);
    EXPECT_EQ(LoadCodecOnce<Table>(filling, nullptr), table);
}

// Starting and reading a JPEG or PNG maps none of the heavier codecs; the first HEIF, TIFF or WebP
// picture maps its own. (ctest runs each test in a process of its own.)
TEST(CodecLibrary, EachCodecIsMappedWhenAPictureFirstNeedsIt) {
    struct Case {
        const char* library;
        const char* picture;
    };
    ASSERT_TRUE(MeasurePicture(Fixture("png/basn2c08.png"))) << "a PNG of the corpus";
    // libtiff itself maps libwebp (for WebP-compressed TIFF), so WebP comes before it.
    for (const Case& c : {Case{"libwebp", "webp/test.webp"}, Case{"libheif", "heif/avif32.heif"},
                          Case{"libtiff", "tiff/16bit.MM.deflate.tif"}}) {
        SCOPED_TRACE(c.picture);
        EXPECT_FALSE(Mapped(c.library));
        const auto size = MeasurePicture(Fixture(c.picture));
        ASSERT_TRUE(size) << size.error().text().toStdString();
        EXPECT_TRUE(Mapped(c.library));
    }
}

}  // namespace
}  // namespace vorkel::imaging
