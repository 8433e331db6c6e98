/*
 * Drives the catalogue record helpers against in-memory IniStore contents. Each store is built
 * from INI text with Loaded, and results are compared as saved bytes through Saved, which come out
 * with CRLF line ends and an empty line after each section. Categories live in "category: "
 * sections, folders in "directory: " sections reached from a category's "directory N" keys, and
 * pictures as paired "file"/"desc" keys. The tests pin down the text formats, the letter-case rule
 * of each lookup, and what each helper leaves unchanged when it refuses or finds nothing.
 */
#include "core/catalogue/records.h"

#include <gtest/gtest.h>

#include "../ini/qstring_printer.h"

#include <string>

namespace vorkel::catalogue {
namespace {

// Builds a store from INI text without a file name; the tests feed it LF line ends.
ini::IniStore Loaded(std::string_view bytes) {
    ini::IniStore store;
    store.LoadFromBytes(bytes);
    return store;
}

// Renders the store as it would be written, for byte-exact comparison against the expected
// strings.
std::string Saved(const ini::IniStore& store) {
    return store.SaveToBytes().toStdString();
}

// Gives gtest a std::string to print beside a failure.
std::string Utf8(const QString& s) {
    return s.toStdString();
}

// A name already starting with "category: " or "directory: " is kept as a section name, and any
// other name gets "category: " in front. Folder sections use "directory: N", while a category's
// reference key drops the colon.
TEST(SectionNameRule, KeepsSectionNamesAndPrefixesCategoryNames) {
    EXPECT_EQ(SectionName(QStringLiteral("Sea")), QStringLiteral("category: Sea"));
    EXPECT_EQ(SectionName(QStringLiteral("category: Sea")), QStringLiteral("category: Sea"));
    EXPECT_EQ(SectionName(QStringLiteral("directory: 4")), QStringLiteral("directory: 4"));
    // The prefix test is case-sensitive.
    EXPECT_EQ(SectionName(QStringLiteral("Category: Sea")),
              QStringLiteral("category: Category: Sea"));
    EXPECT_EQ(FolderSectionName(7), QStringLiteral("directory: 7"));
    EXPECT_EQ(FolderReferenceKey(7), QStringLiteral("directory 7"));
}

// One summary value with the three strings the readers should return for it.
struct SummaryCase {
    const char* value;  // nullptr: no summary at all
    const char* amount;
    const char* size;
    const char* type;
};

class SummaryReaders : public testing::TestWithParam<SummaryCase> {};

// Each case writes the summary under "category: x" and reads it back through all three readers.
// Two of them get the bare name and the third the full section name, so both forms must resolve to
// the same section.
TEST_P(SummaryReaders, FollowTheMarkerArithmetic) {
    const SummaryCase& c = GetParam();
    ini::IniStore store;
    if (c.value != nullptr) {
        ASSERT_TRUE(store.WriteString(QStringLiteral("category: x"), kSummaryKey,
                                      QString::fromUtf8(c.value)));
    }
    EXPECT_EQ(Utf8(ReadSummaryAmount(store, QStringLiteral("x"))), c.amount);
    EXPECT_EQ(Utf8(ReadSummarySize(store, QStringLiteral("category: x"))), c.size);
    EXPECT_EQ(Utf8(ReadSummaryType(store, QStringLiteral("x"))), c.type);
}

// Read from the cases, the amount is the text between "n" and "s". The size is the text between
// "s" and the following "m" or "#", with "K" appended even when empty. The type is the text
// between "m" and a later "#". A field is empty when its closing marker is absent or comes
// earlier, as "n3" and "#m1n2s3" show, and a summary with no "m" at all reads as type "0".
INSTANTIATE_TEST_SUITE_P(
    Values, SummaryReaders,
    testing::Values(SummaryCase{"n12s340m1#", "12", "340K", "1"},
                    // The older form without "m" is Listed.
                    SummaryCase{"n3s45#", "3", "45K", "0"},
                    SummaryCase{"n5s120#", "5", "120K", "0"}, SummaryCase{nullptr, "", "K", "0"},
                    SummaryCase{"", "", "K", "0"}, SummaryCase{"s45#", "", "45K", "0"},
                    SummaryCase{"n3", "", "K", "0"}, SummaryCase{"n1s2m", "1", "2K", ""},
                    SummaryCase{"n1s2m#", "1", "2K", ""}, SummaryCase{"n1s2mx#", "1", "2K", "x"},
                    SummaryCase{"ns", "", "K", "0"}, SummaryCase{"#m1n2s3", "2", "K", ""}));

// The summary is written as n<count>s<kilobytes>m<type>#, with no separators or grouping in the
// numbers.
TEST(SectionSummary, IsWrittenInPlainDecimal) {
    ini::IniStore store;
    ASSERT_TRUE(WriteSectionSummary(store, QStringLiteral("Sea"), 2, 3476, kMonitoring));
    ASSERT_TRUE(WriteSectionSummary(store, QStringLiteral("directory: 1"), 0, 0, kListed));
    EXPECT_EQ(Saved(store),
              "[category: Sea]\r\ncategory description=n2s3476m1#\r\n\r\n"
              "[directory: 1]\r\ncategory description=n0s0m0#\r\n\r\n");
    EXPECT_EQ(CategoryTypeOf(store, QStringLiteral("Sea")), kMonitoring);
    // CategoryTypeOf maps an unrecognised type text such as "z" to kListed.
    EXPECT_EQ(
        CategoryTypeOf(Loaded("[category: x]\ncategory description=n1s1mz#"), QStringLiteral("x")),
        kListed);
}

// Totals round to the nearest kilobyte: 1,200,000 / 1024 = 1171.875 gives 1172 and 2,359,350 /
// 1024 = 2304.05 gives 2304, together 3476, the worked example's summary size. The truncating form
// drops the fraction, so 1,200,000 gives 1171.
TEST(Kilobytes, RoundTotalsAndTruncateTheColumn) {
    EXPECT_EQ(RoundedKilobytes(1200000) + RoundedKilobytes(2359350), 3476);
    EXPECT_EQ(RoundedKilobytes(80000), 78);
    EXPECT_EQ(RoundedKilobytes(511), 0);
    // 512 bytes is exactly half a kilobyte and rounds up, while 511 rounds down.
    EXPECT_EQ(RoundedKilobytes(512), 1);
    EXPECT_EQ(TruncatedKilobytes(1023), 0);
    EXPECT_EQ(TruncatedKilobytes(1200000), 1171);
    EXPECT_EQ(KilobyteText(78), QStringLiteral("78K"));
}

// The first free candidate among name, name(1), name(2) and so on is chosen, with no blank before
// the number. Candidates are compared without regard to letter case, including non-ASCII letters
// such as Ä.
TEST(MakeUniqueCategoryName, NumbersWithoutABlankAndIgnoresCase) {
    const ini::IniStore both = Loaded("[category: New]\n[category: New(1)]\n");
    EXPECT_EQ(MakeUniqueCategoryName(both, QStringLiteral("New")), QStringLiteral("New(2)"));
    // A taken "New(1)" alone does not matter while "New" itself is free.
    const ini::IniStore onlyOne = Loaded("[category: New(1)]\n");
    EXPECT_EQ(MakeUniqueCategoryName(onlyOne, QStringLiteral("New")), QStringLiteral("New"));
    const ini::IniStore lower = Loaded("[category: sea]\n[category: ärger]\n");
    EXPECT_EQ(MakeUniqueCategoryName(lower, QStringLiteral("Sea")), QStringLiteral("Sea(1)"));
    EXPECT_EQ(MakeUniqueCategoryName(lower, QStringLiteral("ÄRGER")), QStringLiteral("ÄRGER(1)"));
}

// Takes "X" and every numbered name from X(1) to X(9998), so no candidate is free.
ini::IniStore AllNumberedNamesTaken() {
    std::string file = "[category: X]\n";
    for (int i = 1; i <= 9998; ++i) {
        file += "[category: X(" + std::to_string(i) + ")]\n";
    }
    return Loaded(file);
}

// With none free, the last candidate is returned even though it exists, so the result alone does
// not prove the name is free.
TEST(MakeUniqueCategoryName, GivesTheLastCandidateWhenAllAreTaken) {
    EXPECT_EQ(MakeUniqueCategoryName(AllNumberedNamesTaken(), QStringLiteral("X")),
              QStringLiteral("X(9998)"));
}

// The old section is removed, and its entries reappear in their order in a new section at the end
// of the store.
TEST(RenameCategory, MovesTheEntriesInOrderToTheEndUnderAUniqueName) {
    struct Case {
        const char* wanted;
        const char* newName;  // another category's name is numbered; the letter case of its own
                              // name is simply changed
    };
    // Wanting "other" collides with "Other" regardless of case and becomes "other(1)". "Sea" and
    // "SEA" differ from "sea" only in case, so no number is added and only the spelling changes,
    // though the section still moves to the end.
    for (const Case& c : {Case{"other", "other(1)"}, Case{"Sea", "Sea"}, Case{"SEA", "SEA"}}) {
        ini::IniStore store = Loaded(
            "[category: sea]\ncategory description=n1s2m0#\nfile a 1=/p/a.jpg\ndesc a "
            "1=w1h1s1ta#\n[category: Other]\n");
        const RenameResult renamed =
            RenameCategory(store, QStringLiteral("sea"), QString::fromLatin1(c.wanted));
        ASSERT_TRUE(renamed.outcome);
        EXPECT_EQ(renamed.newName, QString::fromLatin1(c.newName));
        EXPECT_EQ(Saved(store), "[category: Other]\r\n\r\n[category: " + std::string(c.newName) +
                                    "]\r\ncategory description=n1s2m0#\r\n"
                                    "file a 1=/p/a.jpg\r\ndesc a 1=w1h1s1ta#\r\n\r\n");
    }
}

// Renaming to the identical spelling succeeds without moving the section, so the saved bytes stay
// as they were.
TEST(RenameCategory, SameNameDoesNothing) {
    ini::IniStore store = Loaded("[category: Sea]\nk=v\n[category: B]\n");
    const std::string before = Saved(store);
    const RenameResult renamed =
        RenameCategory(store, QStringLiteral("Sea"), QStringLiteral("Sea"));
    EXPECT_TRUE(renamed.outcome);
    EXPECT_EQ(renamed.newName, QStringLiteral("Sea"));
    EXPECT_EQ(Saved(store), before);
}

// Names with a line break, empty names, names with a trailing blank and names with either section
// prefix are refused. The outcome is not ok, newName stays the old name, and the store is
// untouched.
TEST(RenameCategory, RefusedNamesChangeNothing) {
    for (const QString& wanted : {QStringLiteral("a\nb"), QStringLiteral(""), QStringLiteral("x "),
                                  QStringLiteral("directory: 1"), QStringLiteral("category: y")}) {
        ini::IniStore store = Loaded("[category: Sea]\nk=v\n");
        const RenameResult renamed = RenameCategory(store, QStringLiteral("Sea"), wanted);
        EXPECT_FALSE(renamed.outcome.ok) << Utf8(wanted);
        EXPECT_EQ(renamed.newName, QStringLiteral("Sea"));
        EXPECT_EQ(Saved(store), "[category: Sea]\r\nk=v\r\n\r\n");
    }
}

TEST(RenameCategory, RefusedWhenEveryNumberedNameIsTaken) {
    // Copying into the last candidate would merge the category into another one.
    ini::IniStore store = AllNumberedNamesTaken();
    ASSERT_TRUE(store.WriteString(QStringLiteral("category: Sea"), QStringLiteral("k"),
                                  QStringLiteral("v")));
    // The only candidate left is X(9998), which already exists, so the rename is refused. Sea
    // keeps its entries, and X(9998) gains none.
    const RenameResult renamed = RenameCategory(store, QStringLiteral("Sea"), QStringLiteral("x"));
    EXPECT_FALSE(renamed.outcome.ok);
    EXPECT_EQ(store.ReadString(QStringLiteral("category: Sea"), QStringLiteral("k")),
              QStringLiteral("v"));
    EXPECT_TRUE(store.ReadSection(QStringLiteral("category: X(9998)")).isEmpty());
}

// A new category holds only an empty summary carrying the given type.
TEST(CreateCategory, WritesAnEmptySummaryOrRefusesTheName) {
    ini::IniStore store;
    ASSERT_TRUE(CreateCategory(store, QStringLiteral("New"), kListed));
    EXPECT_EQ(Saved(store), "[category: New]\r\ncategory description=n0s0m0#\r\n\r\n");
    // The name checks also refuse a null name and a leading blank, and none of the refused names
    // leaves a section behind, as the final section list shows.
    for (const QString& name :
         {QString(), QStringLiteral("a\rb"), QStringLiteral(" a"), QStringLiteral("category: a")}) {
        EXPECT_FALSE(CreateCategory(store, name, kListed).ok) << Utf8(name);
    }
    EXPECT_EQ(store.ReadSections(), QStringList{QStringLiteral("category: New")});
}

// A monitored category M refers to folders 3 and 5 and to an empty id, while folder 6 is
// referenced by nobody. A listed category L holds two pictures as file/desc pairs.
constexpr std::string_view kMonitoredFile =
    "[category: M]\ndirectory 3=3\ndirectory 5=5\ndirectory 9=\ncategory description=n0s0m1#\n"
    "[directory: 3]\ndirectory name=/a\n[directory: 5]\ndirectory name=/b\n"
    "[directory: 6]\ndirectory name=/c\n[category: L]\nfile x 1=/d/x.jpg\ndesc x 1=w1h1s1tx#\n"
    "file y 2=/d/y.jpg\ndesc y 2=w1h1s1ty#\n";

// Erasing a monitored category also erases the folder sections its directory keys name, while the
// unreferenced folder 6 and L survive.
TEST(EraseCategory, MonitoringErasesItsFolderSections) {
    ini::IniStore store = Loaded(kMonitoredFile);
    EraseCategory(store, QStringLiteral("M"), kMonitoring);
    EXPECT_EQ(store.ReadSections(),
              (QStringList{QStringLiteral("directory: 6"), QStringLiteral("category: L")}));
}

TEST(EraseCategory, ListedErasesOnlyItsSection) {
    ini::IniStore store = Loaded(kMonitoredFile);
    EraseCategory(store, QStringLiteral("L"), kListed);
    // Erasing an absent category changes nothing, even with the monitoring type.
    EraseCategory(store, QStringLiteral("absent"), kMonitoring);
    // M and folders 3, 5 and 6 remain. CategoryExists ignores case, so "l" would have found L.
    EXPECT_EQ(store.ReadSections().size(), 4);
    EXPECT_FALSE(CategoryExists(store, QStringLiteral("l")));
}

// Removing a folder reference drops both the "directory 5" key and the "directory: 5" section,
// while the empty reference stays as an empty id. Removing a picture drops both its file and desc
// keys, and an absent id is ignored.
TEST(RecordUpdates, RemoveOneFolderOrOnePicture) {
    ini::IniStore store = Loaded(kMonitoredFile);
    RemoveFolderReference(store, QStringLiteral("M"), QStringLiteral("5"));
    EXPECT_EQ(FolderReferenceIds(store, QStringLiteral("M")),
              (QStringList{QStringLiteral("3"), QString()}));
    EXPECT_FALSE(store.SectionExists(QStringLiteral("directory: 5")));
    RemovePictureRecord(store, QStringLiteral("L"), QStringLiteral("x 1"));
    RemovePictureRecord(store, QStringLiteral("L"), QStringLiteral("absent"));
    EXPECT_EQ(store.ReadSection(QStringLiteral("category: L")),
              (QStringList{QStringLiteral("file y 2"), QStringLiteral("desc y 2")}));
}

// A section spelled "Category: " with a capital is not a category, because the prefix test is
// case-sensitive. The category name itself is matched without regard to case by CategoryExists.
TEST(Lookups, ListCategoriesPicturesAndFolders) {
    const ini::IniStore store = Loaded(std::string(kMonitoredFile) + "[Category: not one]\n");
    EXPECT_EQ(CategoryNames(store), (QStringList{QStringLiteral("M"), QStringLiteral("L")}));
    // Picture ids are the file keys with "file " removed, in file order; desc keys add none.
    EXPECT_EQ(PictureIds(store, QStringLiteral("L")),
              (QStringList{QStringLiteral("x 1"), QStringLiteral("y 2")}));
    EXPECT_EQ(FolderPath(store, QStringLiteral("6")), QStringLiteral("/c"));
    EXPECT_TRUE(CategoryExists(store, QStringLiteral("m")));
}

// Each file entry's folder is collected once, in first-seen order, with differently cased paths
// kept apart. A file at the root gives "/", a bare file name gives no folder, and desc entries are
// not read.
TEST(CollectListedFolders, DistinctFoldersComparedCaseSensitively) {
    const ini::IniStore store = Loaded(
        "[category: L]\ncategory description=n4s0m0#\nfile 1=/A/1.jpg\nfile 2=/a/2.jpg\n"
        "file 3=/B/3.jpg\nfile 4=/A/4.jpg\nfile 5=/r.jpg\nfile 6=bare.jpg\ndesc 1=/X/no.jpg\n"
        "[category: Empty]\n");
    QStringList folders{QStringLiteral("old")};
    // When folders are found, they replace the list's earlier contents.
    CollectListedFolders(store, QStringLiteral("L"), folders);
    EXPECT_EQ(folders, (QStringList{QStringLiteral("/A"), QStringLiteral("/a"),
                                    QStringLiteral("/B"), QStringLiteral("/")}));
    QStringList untouched{QStringLiteral("old")};
    // A category without file entries, or an absent one, leaves the list as it was.
    CollectListedFolders(store, QStringLiteral("Empty"), untouched);
    CollectListedFolders(store, QStringLiteral("absent"), untouched);
    EXPECT_EQ(untouched, QStringList{QStringLiteral("old")});
}

// The next id is one past the largest decimal id among the "directory: " sections, or 1 when there
// are none.
TEST(NextFolderId, IsOneMoreThanTheLargestIdAndSkipsNonDecimalIds) {
    EXPECT_EQ(NextFolderId(ini::IniStore()), 1);
    // Section order does not matter: the largest id is 7, so the result is 8.
    EXPECT_EQ(NextFolderId(Loaded("[directory: 1]\n[directory: 7]\n[directory: 2]\n")), 8);
    QStringList skipped;
    const ini::IniStore odd = Loaded(
        "[directory: 3]\n[directory: x9]\n[directory: 99999999999]\n[directory: -4]\n"
        "[Directory: 50]\n[directory: 007]\n[directory:12]\n");
    // Only 3 and 007 (read as 7) count, giving 8. "Directory: 50" and "directory:12" are not
    // folder sections at all, so they are neither counted nor reported. x9, the eleven-digit id
    // and -4 are reported through the optional list.
    EXPECT_EQ(NextFolderId(odd, &skipped), 8);
    EXPECT_EQ(skipped, (QStringList{QStringLiteral("directory: x9"),
                                    QStringLiteral("directory: 99999999999"),
                                    QStringLiteral("directory: -4")}));
}

// A picture id is the time stamp, a blank and the number. Parsing needs a decimal number after the
// blank, so "nonumber" and "a b" fail.
TEST(PictureFields, IdsAndDescriptionsFormatAndParse) {
    const QString stamp = QStringLiteral("29.02.2004 16:09:31");
    EXPECT_EQ(PictureId(stamp, 3), QStringLiteral("29.02.2004 16:09:31 3"));
    const auto id = ParsePictureId(PictureId(stamp, 3));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->dateTime, stamp);
    EXPECT_EQ(id->number, 3);
    EXPECT_FALSE(ParsePictureId(QStringLiteral("nonumber")));
    EXPECT_FALSE(ParsePictureId(QStringLiteral("a b")));

    // A description is w<width>h<height>s<bytes>t<time>#, and parsing returns each part as text.
    const QString description = PictureDescription(1600, 1200, 1200000, stamp);
    EXPECT_EQ(description, QStringLiteral("w1600h1200s1200000t29.02.2004 16:09:31#"));
    const PictureDescriptionParts parts = ParsePictureDescription(description);
    EXPECT_EQ(parts.width, QStringLiteral("1600"));
    EXPECT_EQ(parts.height, QStringLiteral("1200"));
    EXPECT_EQ(parts.size, QStringLiteral("1200000"));
    EXPECT_EQ(parts.dateTime, stamp);
    // Missing markers give empty parts, never a crash.
    const PictureDescriptionParts broken = ParsePictureDescription(QStringLiteral("h5s6"));
    // Only parts whose markers are present get values, so "h5s6" yields height 5 but no width or
    // time.
    EXPECT_EQ(broken.width, QString());
    EXPECT_EQ(broken.height, QStringLiteral("5"));
    EXPECT_EQ(broken.dateTime, QString());
}

}  // namespace
}  // namespace vorkel::catalogue
