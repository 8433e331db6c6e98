#include "core/history/history_text.h"

#include <gtest/gtest.h>

#include "../ini/qstring_printer.h"

namespace vorkel::history {
namespace {

using namespace Qt::Literals::StringLiterals;

QByteArray WithHeader(const QByteArray& lines) {
    return QByteArray(kHistoryHeader) + '\n' + lines;
}

// A line is four tab-parted fields whatever the names hold, and reads back as it was, to the
// millisecond and with its offset.
TEST(HistoryText, ALineHoldsFourFieldsAndReadsBack) {
    const Entry entry{
        QDateTime(QDate(2026, 12, 13), QTime(23, 16, 25, 123), Qt::UTC).toOffsetFromUtc(-5 * 3600),
        u"DP-1\tleft"_s, u"/p\\ics/a\nb\r.jpg"_s, u"Été"_s};
    const QByteArray line = EntryLine(entry);
    EXPECT_EQ(line.count('\t'), 3);
    EXPECT_FALSE(line.contains('\n'));
    EXPECT_FALSE(line.contains('\r'));
    EXPECT_TRUE(line.startsWith("2026-12-13T18:16:25.123-05:00\t")) << line.constData();

    // The last line may lack its line break.
    const ParsedHistory parsed = ParseHistory(WithHeader(line));
    ASSERT_TRUE(parsed.error.isEmpty()) << qPrintable(parsed.error);
    ASSERT_EQ(parsed.entries.size(), 1U);
    EXPECT_EQ(parsed.entries[0], entry);
    EXPECT_EQ(parsed.entries[0].time.offsetFromUtc(), -5 * 3600);
}

// What does not read is told, with its line; an empty text is an empty history.
TEST(HistoryText, WhatDoesNotReadIsToldWithItsLine) {
    const QByteArray good = "2026-01-02T03:04:05.000Z\tDP-1\t/a.jpg\tcat\n";
    struct Case {
        const char* name;
        QByteArray text;
        const char* says;  // part of the reason; empty for a text that reads
    };
    const Case cases[] = {
        {"empty text", "", ""},
        {"header only", WithHeader(""), ""},
        {"no header", good, "first line"},
        {"a newer format", "# vorkel history 2\n" + good, "first line"},
        {"a stray backslash", WithHeader(good + "2026-01-02T03:04:05Z\tA\t/a\\x.jpg\tc\n"),
         "line 3"},
        {"a trailing backslash", WithHeader("2026-01-02T03:04:05Z\tA\t/a.jpg\tc\\\n"), "line 2"},
        {"a time without its offset", WithHeader("2026-01-02T03:04:05\tA\t/a.jpg\tc\n"), "line 2"},
        {"a blank line", WithHeader(good + "\n" + good), "line 3"},
        {"three fields", WithHeader("2026-01-02T03:04:05Z\tA\t/a.jpg\n"), "line 2 has 3 fields"},
    };
    for (const Case& c : cases) {
        const ParsedHistory parsed = ParseHistory(c.text);
        EXPECT_TRUE(parsed.error.contains(QLatin1String(c.says)))
            << c.name << ": " << qPrintable(parsed.error);
        EXPECT_EQ(parsed.error.isEmpty(), QByteArray(c.says).isEmpty()) << c.name;
    }
}

}  // namespace
}  // namespace vorkel::history
