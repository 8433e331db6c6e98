#include "core/ini/utf8_text.h"
#include "core/ini/case_fold.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vorkel::ini {
namespace {

// Stored bytes and the characters DecodeStoredChar reads from them: strict UTF-8 is one character a
// sequence, and every byte of anything else is a character of its own (Windows-1252).
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<char32_t> chars;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

class StoredText : public testing::TestWithParam<DecodeCase> {};

TEST_P(StoredText, IsReadTheSameByTheDecoderTheTextAndTheFolding) {
    const std::string& bytes = GetParam().bytes;
    std::vector<char32_t> read;
    for (std::size_t i = 0; i < bytes.size();) {
        const StoredChar c = DecodeStoredChar(bytes, i);
        ASSERT_GE(c.length, 1u);
        ASSERT_LE(i + c.length, bytes.size());
        read.push_back(c.code);
        i += c.length;
    }
    EXPECT_EQ(read, GetParam().chars);

    const QString text = DecodeStoredText(bytes);
    EXPECT_EQ(text, QString::fromUcs4(GetParam().chars.data(),
                                      static_cast<qsizetype>(GetParam().chars.size())));
    // The folding reads the same characters: the bytes match the UTF-8 of the text shown.
    const Utf8Text shown(text);
    EXPECT_TRUE(FoldedEqual(bytes, shown.view()));
    EXPECT_EQ(FoldedHash(bytes), FoldedHash(shown.view()));
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, StoredText,
    testing::Values(
        DecodeCase{"Ascii", "aZ~", {U'a', U'Z', U'~'}}, DecodeCase{"TwoBytes", "\xC3\xA9", {0xE9}},
        DecodeCase{"ThreeBytes", "\xE2\x82\xAC", {0x20AC}},
        DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", {0x1F600}},
        DecodeCase{"Smallest", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", {0x80, 0x800, 0x10000}},
        DecodeCase{"Largest", "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", {0x7FF, 0xFFFF, 0x10FFFF}},
        DecodeCase{"OverlongTwoBytes", "\xC0\x80\xC1\xBF", {0xC0, 0x20AC, 0xC1, 0xBF}},
        DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", {0xE0, 0x20AC, 0xAF}},
        DecodeCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", {0xF0, 0x8F, 0xBF, 0xBF}},
        DecodeCase{"Surrogate", "\xED\xA0\x80", {0xED, 0xA0, 0x20AC}},
        DecodeCase{"AboveUnicode", "\xF4\x90\x80\x80", {0xF4, 0x90, 0x20AC, 0x20AC}},
        DecodeCase{"LeadNeverUsed", "\xF5\x80\xFE\xFF", {0xF5, 0x20AC, 0xFE, 0xFF}},
        DecodeCase{"CutShortAtTheEnd", "\xE2\x82", {0xE2, 0x201A}},
        DecodeCase{"CutShortByAscii",
                   "\xC3"
                   "A\xF0\x9F\x98"
                   "b",
                   {0xC3, U'A', 0xF0, 0x0178, 0x02DC, U'b'}},
        DecodeCase{"LoneContinuations", "\x80\xBF", {0x20AC, 0xBF}},
        DecodeCase{"Windows1252", "\x82\x8A\x99\x9F", {0x201A, 0x0160, 0x2122, 0x0178}},
        DecodeCase{"Windows1252Undefined", "\x81\x8D\x8F\x90\x9D", {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
        DecodeCase{"ValidAfterStray", "\xFF\xC3\xA9\xE9", {0xFF, 0xE9, 0xE9}}),
    [](const testing::TestParamInfo<DecodeCase>& p) { return std::string(p.param.name); });

TEST(StoredText, AStrayByteFoldsAsTheLetterItStandsFor) {
    // "É" of an old ANSI file and "é" in UTF-8 name the same entry.
    EXPECT_TRUE(FoldedEqual("\xC9t\xE9", "\xC3\xA9T\xC3\x89"));
    EXPECT_EQ(FoldedHash("\xC9t\xE9"), FoldedHash("\xC3\xA9T\xC3\x89"));
    EXPECT_FALSE(FoldedEqual("\xC9", "\xC3\xA8"));
}

}  // namespace
}  // namespace vorkel::ini
