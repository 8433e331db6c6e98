#include "core/common/shell_words.h"

#include <gtest/gtest.h>

namespace vorkel {
namespace {

struct WordsCase {
    const char* line;
    std::vector<const char*> words;
};

void PrintTo(const WordsCase& c, std::ostream* os) {
    *os << '[' << c.line << ']';
}

class ShellWords : public testing::TestWithParam<WordsCase> {};

TEST_P(ShellWords, SplitAsAShellSplitsThemAndNothingMore) {
    const WordsCase& c = GetParam();
    QString why;
    const std::optional<QStringList> words = SplitShellWords(QString::fromUtf8(c.line), &why);
    ASSERT_TRUE(words.has_value()) << why.toStdString();
    QStringList expected;
    for (const char* word : c.words) {
        expected << QString::fromUtf8(word);
    }
    EXPECT_EQ(*words, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellWords,
    testing::Values(
        WordsCase{"", {}}, WordsCase{" \t\n ", {}},
        WordsCase{"  wal  -i   %f ", {"wal", "-i", "%f"}},
        // Quotes join and keep blanks; an empty quoted word is a word.
        WordsCase{"notify-send 'New wallpaper' \"on %m\"",
                  {"notify-send", "New wallpaper", "on %m"}},
        WordsCase{"a '' b \"\"", {"a", "", "b", ""}}, WordsCase{"pre'fix'\"ed\"", {"prefixed"}},
        // Single quotes keep everything, double quotes keep all but their escapes.
        WordsCase{R"('a\"b' "c\"d\\e\$f\g")", {R"(a\"b)", R"(c"d\e$f\g)"}},
        WordsCase{"a\\ b c\\\\d", {"a b", "c\\d"}},
        // A backslash before a newline joins the lines.
        WordsCase{"one\\\ntwo \"thr\\\nee\"", {"onetwo", "three"}},
        // Shell syntax is plain text: no variables, command substitution, globs or operators.
        WordsCase{"echo $HOME `id` $(id) *.jpg a;b|c>d &",
                  {"echo", "$HOME", "`id`", "$(id)", "*.jpg", "a;b|c>d", "&"}},
        WordsCase{"ünï 'cödé'", {"ünï", "cödé"}}));

TEST(ShellWordsRefused, UnclosedQuotesAndATrailingBackslashSayWhy) {
    for (const char* line : {"a 'b", "a \"b", "a \"b\\\"", "a \\"}) {
        QString why;
        EXPECT_FALSE(SplitShellWords(QString::fromUtf8(line), &why).has_value()) << line;
        EXPECT_FALSE(why.isEmpty()) << line;
    }
}

}  // namespace
}  // namespace vorkel
