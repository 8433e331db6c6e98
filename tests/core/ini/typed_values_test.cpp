#include "core/ini/date_time_text.h"
#include "core/ini/ini_store.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <string>

namespace vorkel::ini {
namespace {

const QString S = QStringLiteral("common parameters");
const QString K = QStringLiteral("key");

IniStore WithValue(const std::string& value) {
    IniStore store;
    store.LoadFromBytes("[common parameters]\r\nkey=" + value + "\r\n");
    return store;
}

struct IntegerCase {
    const char* text;
    int expected;  // with the read default 77
};

class IntegerReading : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerReading, ConvertsOrGivesTheDefault) {
    EXPECT_EQ(WithValue(GetParam().text).ReadInteger(S, K, 77), GetParam().expected)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerReading,
    testing::Values(IntegerCase{"42", 42}, IntegerCase{"-42", -42}, IntegerCase{"+7", 7},
                    IntegerCase{"0x7", 7}, IntegerCase{"0X1f", 31}, IntegerCase{"$FF", 255},
                    IntegerCase{"$ffffffff", -1}, IntegerCase{"0x80000000", -2147483647 - 1},
                    IntegerCase{"-$10", -16}, IntegerCase{"2147483647", 2147483647},
                    IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"2147483648", 77},
                    IntegerCase{"$100000000", 77}, IntegerCase{"", 77}, IntegerCase{"0x", 77},
                    IntegerCase{"$", 77}, IntegerCase{"-", 77}, IntegerCase{"12 3", 77},
                    IntegerCase{"1.5", 77}, IntegerCase{"abc", 77}, IntegerCase{"0xG", 77}));

TEST(TypedValues, IntegersAndBooleansAreWrittenAsDecimal) {
    IniStore store;
    ASSERT_TRUE(store.WriteInteger(S, QStringLiteral("a"), -2147483647 - 1));
    ASSERT_TRUE(store.WriteBool(S, QStringLiteral("b"), true));
    ASSERT_TRUE(store.WriteBool(S, QStringLiteral("c"), false));
    EXPECT_EQ(store.SaveToBytes(),
              QByteArray("[common parameters]\r\na=-2147483648\r\nb=1\r\nc=0\r\n\r\n"));
}

TEST(TypedValues, BooleansReadAsIntegers) {
    EXPECT_TRUE(WithValue("1").ReadBool(S, K, false));
    EXPECT_TRUE(WithValue("-3").ReadBool(S, K, false));
    EXPECT_TRUE(WithValue("0x10").ReadBool(S, K, false));
    EXPECT_FALSE(WithValue("0").ReadBool(S, K, true));
    EXPECT_TRUE(WithValue("yes").ReadBool(S, K, true));
    EXPECT_FALSE(WithValue("").ReadBool(S, K, false));
    EXPECT_TRUE(IniStore().ReadBool(S, K, true));
}

TEST(TypedValues, FloatsHaveFifteenDigitsAndTheLocaleSeparator) {
    IniStore store;
    ASSERT_TRUE(store.WriteFloat(S, QStringLiteral("c"), 45658.69791666666, QLocale::c()));
    ASSERT_TRUE(store.WriteFloat(S, QStringLiteral("g"), 1234567.25, QLocale(QLocale::German)));
    EXPECT_EQ(store.ReadString(S, QStringLiteral("c")), QStringLiteral("45658.6979166667"));
    EXPECT_EQ(store.ReadString(S, QStringLiteral("g")), QStringLiteral("1234567,25"));
}

QDateTime At(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

struct TextCase {
    QLocale::Language language;
    QLocale::Territory territory;
    QDateTime moment;
    const char* text;
};

class DateTimeTexts : public testing::TestWithParam<TextCase> {};

TEST_P(DateTimeTexts, FormatAndParseBack) {
    const QLocale locale(GetParam().language, GetParam().territory);
    const QString text = DateTimeText(GetParam().moment, locale);
    EXPECT_EQ(text, QString::fromUtf8(GetParam().text));
    EXPECT_FALSE(text.contains(u'=') || text.contains(u'#'));
    EXPECT_EQ(ParseDateTimeText(text, locale), GetParam().moment);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, DateTimeTexts,
    testing::Values(TextCase{QLocale::German, QLocale::Germany, At(2004, 2, 29, 16, 9, 31),
                             "29.02.2004 16:09:31"},
                    TextCase{QLocale::German, QLocale::Germany, At(2004, 2, 29, 0, 0, 0),
                             "29.02.2004"},
                    TextCase{QLocale::German, QLocale::Germany, At(2004, 2, 29, 0, 0, 1),
                             "29.02.2004 00:00:01"},
                    TextCase{QLocale::English, QLocale::UnitedStates, At(2026, 12, 12, 21, 33, 23),
                             "12/12/2026 9:33:23 PM"},
                    TextCase{QLocale::C, QLocale::AnyTerritory, At(1999, 1, 2, 3, 4, 5),
                             "2 Jan 1999 03:04:05"}));

TEST(DateTimeText, ParsesIsoAndTheLocalesTwoDigitYears) {
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(ParseDateTimeText(QStringLiteral("2004-02-29T16:09:31"), german),
              At(2004, 2, 29, 16, 9, 31));
    EXPECT_EQ(ParseDateTimeText(QStringLiteral("2004-02-29 16:09:31"), german),
              At(2004, 2, 29, 16, 9, 31));
    EXPECT_EQ(ParseDateTimeText(QStringLiteral("2004-02-29"), german), At(2004, 2, 29, 0, 0, 0));
    EXPECT_EQ(ParseDateTimeText(QStringLiteral("29.02.04 16:09:31"), german),
              At(2004, 2, 29, 16, 9, 31));
    EXPECT_EQ(ParseDateTimeText(QStringLiteral("29.02.04"), german), At(2004, 2, 29, 0, 0, 0));
    EXPECT_FALSE(ParseDateTimeText(QStringLiteral("yesterday"), german));
    EXPECT_FALSE(ParseDateTimeText(QString(), german));
}

TEST(OleDate, CountsDaysSinceTheEndOf1899) {
    EXPECT_EQ(OleDateFromDateTime(At(1899, 12, 30, 0, 0, 0)), 0.0);
    EXPECT_EQ(OleDateFromDateTime(At(1900, 1, 1, 18, 0, 0)), 2.75);
    EXPECT_EQ(OleDateFromDateTime(At(1899, 12, 29, 6, 0, 0)), -1.25);
    EXPECT_EQ(DateTimeFromOleDate(-1.25), At(1899, 12, 29, 6, 0, 0));
    EXPECT_EQ(DateTimeFromOleDate(38046.673275463), At(2004, 2, 29, 16, 9, 31));
    EXPECT_EQ(DateTimeFromOleDate(0.99999999999), At(1899, 12, 31, 0, 0, 0));
    EXPECT_FALSE(DateTimeFromOleDate(1e12).isValid());
    EXPECT_FALSE(DateTimeFromOleDate(std::numeric_limits<double>::quiet_NaN()).isValid());
}

TEST(TypedValues, DateTimesRoundTripThroughTheText) {
    const QLocale german(QLocale::German, QLocale::Germany);
    IniStore store;
    const double moment = OleDateFromDateTime(At(2004, 2, 29, 16, 9, 31));
    ASSERT_TRUE(store.WriteDateTime(S, QStringLiteral("LastChangeTimeF"), moment, german));
    EXPECT_EQ(store.ReadString(S, QStringLiteral("LastChangeTimeF")),
              QStringLiteral("29.02.2004 16:09:31"));
    EXPECT_DOUBLE_EQ(store.ReadDateTime(S, QStringLiteral("LASTCHANGETIMEF"), 0, german), moment);
    EXPECT_EQ(WithValue("").ReadDateTime(S, K, 5.5, german), 5.5);
    EXPECT_EQ(WithValue("garbage").ReadDateTime(S, K, 5.5, german), 5.5);
    EXPECT_FALSE(store.WriteDateTime(S, K, 1e12, german).ok);
}

}  // namespace
}  // namespace vorkel::ini
