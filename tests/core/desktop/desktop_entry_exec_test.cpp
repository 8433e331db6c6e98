/*
 * Checks that ExecValueForProgram turns a program path into a double-quoted Exec value with
 * escaping, and that ExecArguments splits such values back into arguments. The parameterised cases
 * require both the exact file text and a round trip that yields only the original program. The
 * table test pins down how plain, spaced, quoted, escaped, unterminated and empty values split.
 */
#include "core/desktop/desktop_entry_exec.h"

#include <gtest/gtest.h>

namespace vorkel::desktop {
namespace {

// One program path paired with the exact text its Exec value must have, both given as UTF-8.
struct ExecCase {
    const char* program;
    const char* inFile;  // the Exec value as it stands in the file
};

class ExecValueTest : public ::testing::TestWithParam<ExecCase> {};

// Escaping and parsing must agree: reading the written text back through ExecArguments has to give
// a one-element list holding the unchanged program.
TEST_P(ExecValueTest, IsQuotedAndEscapedAndReadsBackAsTheProgram) {
    const QString program = QString::fromUtf8(GetParam().program);
    EXPECT_EQ(ExecValueForProgram(program), QString::fromUtf8(GetParam().inFile));
    EXPECT_EQ(ExecArguments(ExecValueForProgram(program)), QStringList{program});
}

// Each case shows one escape rule. A backslash in /opt/a\b becomes four backslashes. A quote,
// backtick or dollar gets two. % is doubled and a newline is written as backslash-n. Spaces,
// single quotes and non-ASCII letters stay as they are inside the double quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecValueTest,
    ::testing::Values(ExecCase{"/usr/bin/vorkel", R"("/usr/bin/vorkel")"},
                      ExecCase{"/opt/my apps/vorkel", R"("/opt/my apps/vorkel")"},
                      ExecCase{R"(/opt/a"b/vorkel)", R"("/opt/a\\"b/vorkel")"},
                      ExecCase{"/opt/a`b$c/vorkel", R"("/opt/a\\`b\\$c/vorkel")"},
                      ExecCase{R"(/opt/a\b/vorkel)", R"("/opt/a\\\\b/vorkel")"},
                      ExecCase{"/opt/100%/vorkel", R"("/opt/100%%/vorkel")"},
                      ExecCase{"/opt/a\nb/vorkel", R"("/opt/a\nb/vorkel")"},
                      ExecCase{"/opt/Grüße 'x'/vorkel", R"("/opt/Grüße 'x'/vorkel")"}));

struct ReadCase {
    const char* inFile;
    QStringList expected;
};

// Leading and trailing spaces give no empty arguments, and %f stays literal text. An unquoted \s
// splits like a space. An unterminated quote or an empty value yields an empty list, not a partial
// one.
TEST(ExecArguments, SplitsPlainAndQuotedArgumentsAsTheRulesSay) {
    const ReadCase cases[] = {
        {"/usr/bin/vorkel", {QStringLiteral("/usr/bin/vorkel")}},
        {"  /usr/bin/vorkel   --min ",
         {QStringLiteral("/usr/bin/vorkel"), QStringLiteral("--min")}},
        {R"("/a b/v" %f)", {QStringLiteral("/a b/v"), QStringLiteral("%f")}},
        {R"(/a\sb)", {QStringLiteral("/a"), QStringLiteral("b")}},  // \s is a space
        {R"("/a b)", {}},                                           // unterminated quote
        {"", {}},
    };
    for (const ReadCase& c : cases) {
        // Streaming the input makes a failing row name the value it came from.
        EXPECT_EQ(ExecArguments(QString::fromUtf8(c.inFile)), c.expected) << c.inFile;
    }
}

}  // namespace
}  // namespace vorkel::desktop
