/*
 * Tests IniStore, an in-memory INI store that loads raw file bytes and saves them in its own
 * layout. The parameterized load cases feed bytes through LoadFromBytes and compare what
 * SaveToBytes gives, then load that output again to prove that saving is stable. Other tests drive
 * the read, write, delete and erase calls, checking both the values returned and the saved bytes,
 * so each case pins down the order and letter case the store keeps. The file tests run UpdateFile
 * and LoadFile against temporary folders, a small file system filled to the brim, pipes and
 * unreadable files, and the OutsideEdit fixture rewrites the loaded file as another program would.
 */
#include "core/ini/ini_store.h"
#include "core/ini/utf8_text.h"
#include "qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "../common/small_file_system.h"

#include <string>

namespace vorkel::ini {
namespace {

// A section name that the loaded text of the large test does not contain, so reads of it find
// nothing until it is written.
const QString S = QStringLiteral("s");

// Builds a store from raw file bytes with no file name attached; a case judges what the load made
// of the bytes only through the saved output.
IniStore Loaded(std::string_view bytes) {
    IniStore store;
    store.LoadFromBytes(bytes);
    return store;
}

// Converts the saved form to std::string so that expectations can be written as plain byte
// literals, CR LF pairs and bytes above 0x7F included.
std::string Saved(const IniStore& store) {
    return store.SaveToBytes().toStdString();
}

// Every file below loads, and saves as the bytes given.
struct LoadCase {
    // Becomes the suffix of the test's name through the lambda given to INSTANTIATE_TEST_SUITE_P,
    // so each name must be unique and made of letters and digits only.
    const char* name;
    std::string file;
    // The exact bytes that SaveToBytes must give, both the first time and after the saved bytes
    // are loaded again.
    std::string saved;
};

class LoadRules : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadRules, SavesAsExpectedAndSavesTheSameAgain) {
    const IniStore store = Loaded(GetParam().file);
    EXPECT_EQ(Saved(store), GetParam().saved);
    // Saving, loading and saving again must give the same bytes, so a file the store wrote never
    // changes when it is read back.
    EXPECT_EQ(Saved(Loaded(Saved(store))), GetParam().saved);
}

// The expected outputs show the saved layout: every line ends in CR LF, each section is followed
// by a blank line, and blank input lines and blanks around names, keys and values are dropped.
// Lines before the first section are kept, with no blank line after them. "[A]" merges into the
// earlier "[a]" and keeps the first spelling, "[x=1" stays an ordinary line, and "[]" opens a
// section with an empty name. Inputs holding a zero byte use the length constructor because a
// literal would stop at the first zero: for example, the little-endian case is the two mark bytes
// plus 8 characters of 2 bytes each, 18 in all.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadRules,
    testing::Values(
        LoadCase{"Empty", "", ""}, LoadCase{"CrLf", "[a]\r\nk=v\r\n", "[a]\r\nk=v\r\n\r\n"},
        LoadCase{"LfAlone", "[a]\nk=v\nj=w", "[a]\r\nk=v\r\nj=w\r\n\r\n"},
        LoadCase{"CrAlone", "[a]\rk=v\rj=w\r", "[a]\r\nk=v\r\nj=w\r\n\r\n"},
        LoadCase{"MixedEndsAndBlankLines", "\r\n[a]\r\r\n\n k = v \r\n", "[a]\r\nk=v\r\n\r\n"},
        LoadCase{"ByteOrderMark", "\xEF\xBB\xBF[a]\r\nk=v", "[a]\r\nk=v\r\n\r\n"},
        LoadCase{"TrimmedSectionName", "  [  a b  ]  \nk=v", "[a b]\r\nk=v\r\n\r\n"},
        LoadCase{"SplitAtFirstEquals", "[a]\nk = x=y ", "[a]\r\nk=x=y\r\n\r\n"},
        LoadCase{"EmptyValueAndEmptyKey", "[a]\nk=\n=v", "[a]\r\nk=\r\n=v\r\n\r\n"},
        LoadCase{"LinesBeforeTheFirstSectionKept", "x=1\n;c\n[a]\nk=v",
                 "x=1\r\n;c\r\n[a]\r\nk=v\r\n\r\n"},
        LoadCase{"CommentAndLineWithoutEqualsKept", "[a]\n;k=v\nnoequals\nk=v",
                 "[a]\r\n;k=v\r\nnoequals\r\nk=v\r\n\r\n"},
        LoadCase{"DuplicateKeysKept", "[a]\nk=1\nK=2", "[a]\r\nk=1\r\nK=2\r\n\r\n"},
        LoadCase{"SectionsDifferingInCaseMerged", "[a]\nk=1\n[b]\nj=2\n[A]\nm=3",
                 "[a]\r\nk=1\r\nm=3\r\n\r\n[b]\r\nj=2\r\n\r\n"},
        LoadCase{"BracketLineThatIsNotASection", "[a]\n[x=1\n[]\n",
                 "[a]\r\n[x=1\r\n\r\n[]\r\n\r\n"},
        LoadCase{"InvalidUtf8KeptByteForByte", "[\xFF\xC3]\n\x80k=\xE2\x82v",
                 "[\xFF\xC3]\r\n\x80k=\xE2\x82v\r\n\r\n"},
        LoadCase{"Utf16LittleEndianWithItsMark",
                 std::string("\xFF\xFE[\0a\0]\0\r\0\n\0k\0=\0\xE9\0", 18),
                 "[a]\r\nk=\xC3\xA9\r\n\r\n"},
        LoadCase{"Utf16BigEndianWithItsMark", std::string("\xFE\xFF\0[\0a\0]\0\n\0k\0=\0v", 16),
                 "[a]\r\nk=v\r\n\r\n"},
        // Lines that would begin the saved file like a UTF-16 mark keep it behind a UTF-8 one.
        LoadCase{"FirstLineLikeABigEndianMark", " \xFE\xFFx=1\n[a]\nk=v",
                 "\xEF\xBB\xBF\xFE\xFFx=1\r\n[a]\r\nk=v\r\n\r\n"},
        LoadCase{"FirstLineLikeALittleEndianMark", std::string("\0\xFF\xFEk=v", 6),
                 "\xEF\xBB\xBF\xFF\xFEk=v\r\n"},
        LoadCase{"MarkThenALineLikeAUtf16Mark",
                 "\xEF\xBB\xBF\xFE\xFF"
                 "before=1\n",
                 "\xEF\xBB\xBF\xFE\xFF"
                 "before=1\r\n"}),
    [](const testing::TestParamInfo<LoadCase>& p) { return std::string(p.param.name); });

// Lookups fold letter case by Unicode rules rather than ASCII alone: Ä and ä match, Greek capitals
// match the accented small Greek letters, and ß matches ß.
TEST(IniStore, ReadsAreCaseInsensitiveForEveryLetter) {
    const IniStore store = Loaded("[Ärger]\nKEY=1\nΣΟΦΊΑ=2\n[sea]\nstraße=3");
    EXPECT_EQ(store.ReadString(QStringLiteral("ärGER"), QStringLiteral("key")),
              QStringLiteral("1"));
    EXPECT_EQ(store.ReadString(QStringLiteral("ärger"), QStringLiteral("σοφία")),
              QStringLiteral("2"));
    EXPECT_EQ(store.ReadString(QStringLiteral("SEA"), QStringLiteral("STRAßE")),
              QStringLiteral("3"));
    EXPECT_TRUE(store.SectionExists(QStringLiteral("ÄRGER")));
    // The Kelvin sign folds to the letter k, though their UTF-8 lengths differ.
    EXPECT_EQ(store.ReadString(QStringLiteral("ärger"), QStringLiteral("\u212Aey")),
              QStringLiteral("1"));
    // Folding case keeps accents, so "arger" does not find "Ärger".
    EXPECT_FALSE(store.SectionExists(QStringLiteral("arger")));
}

// The literal is split after "\x80" because "\x805" would be read as one hex escape; the bytes
// 0xE9, 0xC9 and 0x80 are not valid UTF-8, so they are decoded as Windows-1252.
TEST(IniStore, BytesOutsideUtf8ReadAsWindows1252AndAreFoundAgain) {
    // An old file in the ANSI code page: "Café" and "€5" in Windows-1252.
    const IniStore store = Loaded(
        "[Caf\xE9]\nPr\xC9IS=\x80"
        "5\n");
    // The name comes back decoded, with 0xE9 shown as é, while the stored bytes stay as they were.
    EXPECT_EQ(store.ReadSections(), QStringList{QStringLiteral("Café")});
    EXPECT_EQ(store.ReadSection(QStringLiteral("café")), QStringList{QStringLiteral("PrÉIS")});
    EXPECT_EQ(store.ReadString(QStringLiteral("CAFÉ"), QStringLiteral("préis")),
              QStringLiteral("€5"));
    // Saving keeps the bytes as they were.
    EXPECT_EQ(Saved(store),
              "[Caf\xE9]\r\nPr\xC9IS=\x80"
              "5\r\n\r\n");
}

// The third argument of ReadString is the default; a key that is present with an empty value gives
// an empty string rather than the default, and ValueExists tells the two cases apart.
TEST(IniStore, MissingValuesGiveTheDefaultAndEmptyValuesExist) {
    const IniStore store = Loaded("[a]\nempty=\n");
    EXPECT_EQ(store.ReadString(QStringLiteral("a"), QStringLiteral("none"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(store.ReadString(QStringLiteral("b"), QStringLiteral("k"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(store.ReadString(QStringLiteral("a"), QStringLiteral("empty"), QStringLiteral("d")),
              QString());
    EXPECT_TRUE(store.ValueExists(QStringLiteral("A"), QStringLiteral("EMPTY")));
    EXPECT_FALSE(store.ValueExists(QStringLiteral("a"), QStringLiteral("none")));
}

// A write to a key that exists in any letter case replaces its value in place and keeps the stored
// spelling "x"; a new key goes to the end of its section, and a new section goes to the end of the
// file.
TEST(IniStore, WritesAppendNewKeysAndSectionsAndReplaceInPlace) {
    IniStore store = Loaded("[a]\nx=1\ny=2\n[b]\nz=3");
    ASSERT_TRUE(store.WriteString(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("10")));
    ASSERT_TRUE(store.WriteString(QStringLiteral("a"), QStringLiteral("w"), QStringLiteral("4")));
    ASSERT_TRUE(store.WriteString(QStringLiteral("c"), QStringLiteral("k"), QStringLiteral("5")));
    EXPECT_EQ(Saved(store),
              "[a]\r\nx=10\r\ny=2\r\nw=4\r\n\r\n[b]\r\nz=3\r\n\r\n[c]\r\nk=5\r\n\r\n");
    EXPECT_EQ(store.ReadSection(QStringLiteral("a")),
              (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w")}));
    EXPECT_EQ(store.ReadSections(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

// Deleting a key or erasing a section that is absent changes nothing and reports nothing, and
// every name is matched regardless of case.
TEST(IniStore, EraseAndDeleteRemoveAndNeverFailOnWhatIsAbsent) {
    IniStore store = Loaded("[a]\nx=1\ny=2\n[b]\nz=3");
    store.DeleteKey(QStringLiteral("a"), QStringLiteral("X"));
    store.DeleteKey(QStringLiteral("a"), QStringLiteral("none"));
    store.DeleteKey(QStringLiteral("none"), QStringLiteral("x"));
    store.EraseSection(QStringLiteral("B"));
    store.EraseSection(QStringLiteral("none"));
    EXPECT_EQ(Saved(store), "[a]\r\ny=2\r\n\r\n");
    EXPECT_FALSE(store.SectionExists(QStringLiteral("b")));
    // A section written after being erased stands at the end.
    ASSERT_TRUE(store.WriteString(QStringLiteral("b"), QStringLiteral("n"), QStringLiteral("1")));
    ASSERT_TRUE(store.WriteString(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("1")));
    EXPECT_EQ(Saved(store), "[a]\r\ny=2\r\nx=1\r\n\r\n[b]\r\nn=1\r\n\r\n");
}

// With duplicate keys the first copy is read, and ReadSection lists each key once in its first
// spelling.
TEST(IniStore, DuplicateKeysReadTheFirstAndAWriteOrDeleteDropsTheCopies) {
    IniStore store = Loaded("[a]\nk=1\nj=0\nK=2\nk=3");
    EXPECT_EQ(store.ReadString(QStringLiteral("a"), QStringLiteral("k")), QStringLiteral("1"));
    EXPECT_EQ(store.ReadSection(QStringLiteral("a")),
              (QStringList{QStringLiteral("k"), QStringLiteral("j")}));
    ASSERT_TRUE(store.WriteString(QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("9")));
    // Writing "K" replaces the first copy, keeps its spelling "k" and removes both later copies.
    EXPECT_EQ(Saved(store), "[a]\r\nk=9\r\nj=0\r\n\r\n");

    IniStore other = Loaded("[a]\nk=1\nK=2");
    other.DeleteKey(QStringLiteral("a"), QStringLiteral("k"));
    EXPECT_FALSE(other.ValueExists(QStringLiteral("a"), QStringLiteral("k")));
    // Deleting removes every copy, leaving the header of a section with no entries.
    EXPECT_EQ(Saved(other), "[a]\r\n\r\n");
}

// The reader walks a section's stored bytes without decoding them, and it must agree with the
// decoded reads.
TEST(IniStore, SectionBytesReadAsTheEntriesDo) {
    // Later copies, a comment, a deleted key, a written key and bytes outside UTF-8.
    IniStore store = Loaded(
        "[a]\nk=1\n; note\nK=2\nd=gone\nCaf\xE9=\x80"
        "5\nempty=\n[b]\nx=y\n");
    store.DeleteKey(QStringLiteral("a"), QStringLiteral("d"));
    ASSERT_TRUE(store.WriteString(QStringLiteral("A"), QStringLiteral("new"), QStringLiteral("v")));
    // The reader is taken after the delete and the write, so it must see both.
    const IniStore::SectionReader reader = store.ReadSectionBytes(QStringLiteral("A"));
    ASSERT_TRUE(reader.exists());
    std::vector<std::pair<QString, QString>> visited;
    QStringList lookedUp;  // a lookup during the walk: the next entry, or any other
    reader.ForEachEntry([&](std::string_view key, std::string_view value) {
        visited.emplace_back(DecodeStoredText(key), DecodeStoredText(value));
        for (const std::string_view other : {"EMPTY", "new", "K"}) {
            // "?" would appear in the joined text if any lookup failed while the walk was under
            // way.
            lookedUp << DecodeStoredText(reader.Value(other).value_or("?"));
        }
    });
    // Four entries are visited (k, Caf\xE9, empty and new); each one adds the lookups "", "v" and
    // "1", hence four ",v,1" groups. The comment, the later copy K=2 and the deleted d are
    // skipped.
    EXPECT_EQ(lookedUp.join(u','), QStringLiteral(",v,1,,v,1,,v,1,,v,1"));
    // The raw walk must give the same pairs, in the same order, as the decoded ReadSectionEntries.
    EXPECT_EQ(visited, store.ReadSectionEntries(QStringLiteral("a")));
    EXPECT_EQ(reader.KeyCount(),
              static_cast<std::size_t>(store.ReadSection(QStringLiteral("a")).size()));
    // Keys are found as stored bytes or as UTF-8, in any letter case.
    EXPECT_EQ(reader.Value("k"), std::optional<std::string_view>("1"));
    // The stored Windows-1252 key is found by Windows-1252 bytes in another letter case
    // ("caf\xC9")...
    EXPECT_EQ(reader.Value("caf\xC9"), std::optional<std::string_view>("\x80"
                                                                       "5"));
    // ...and also by the UTF-8 spelling of É.
    EXPECT_EQ(reader.Value("CAF\xC3\x89"), std::optional<std::string_view>("\x80"
                                                                           "5"));
    EXPECT_EQ(reader.Value("empty"), std::optional<std::string_view>(""));
    // "d" was deleted; "x" on the next line lives in section b, so a reader of section a never
    // finds it.
    EXPECT_EQ(reader.Value("d"), std::nullopt);
    EXPECT_EQ(reader.Value("x"), std::nullopt);

    // A reader of a missing section reports that it does not exist, counts no keys, finds nothing
    // and never calls the walk's callback.
    const IniStore::SectionReader absent = store.ReadSectionBytes(QStringLiteral("c"));
    EXPECT_FALSE(absent.exists());
    EXPECT_EQ(absent.KeyCount(), 0u);
    EXPECT_EQ(absent.Value("k"), std::nullopt);
    absent.ForEachEntry([](std::string_view, std::string_view) { ADD_FAILURE() << "visited"; });
}

struct RefusedWrite {
    const char* name;
    QString section;
    QString key;
    QString value;
};

class Refusals : public testing::TestWithParam<RefusedWrite> {};

// A refused write returns ok false with a non-empty error, and the saved bytes show that the store
// was left as it was.
TEST_P(Refusals, AreReportedAndChangeNothing) {
    IniStore store = Loaded("[a]\nk=v");
    const IoResult result = store.WriteString(GetParam().section, GetParam().key, GetParam().value);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(Saved(store), "[a]\r\nk=v\r\n\r\n");
}

// Each refused write holds text that a save and load could not bring back: line breaks would split
// the line, blanks at either end are trimmed on load, "=" in a key would move the split, a key
// starting with ";" reads as a comment, and the lines "[k=v]" and "[k]=" would look like section
// lines.
INSTANTIATE_TEST_SUITE_P(
    Names, Refusals,
    testing::Values(RefusedWrite{"LineFeedInSection", QStringLiteral("a\nb"), QStringLiteral("k"),
                                 QStringLiteral("v")},
                    RefusedWrite{"CarriageReturnInKey", QStringLiteral("a"), QStringLiteral("k\rx"),
                                 QStringLiteral("v")},
                    RefusedWrite{"LineBreakInValue", QStringLiteral("a"), QStringLiteral("k"),
                                 QStringLiteral("/p/x\r\ny.jpg")},
                    RefusedWrite{"TrailingBlankInSection", QStringLiteral("category: "),
                                 QStringLiteral("k"), QStringLiteral("v")},
                    RefusedWrite{"LeadingBlankInKey", QStringLiteral("a"), QStringLiteral(" k"),
                                 QStringLiteral("v")},
                    RefusedWrite{"TrailingBlankInValue", QStringLiteral("a"), QStringLiteral("k"),
                                 QStringLiteral("x.jpg ")},
                    RefusedWrite{"EqualsInKey", QStringLiteral("a"), QStringLiteral("k=1"),
                                 QStringLiteral("v")},
                    RefusedWrite{"KeyLikeAComment", QStringLiteral("a"), QStringLiteral(";k"),
                                 QStringLiteral("v")},
                    RefusedWrite{"EntryLikeASection", QStringLiteral("a"), QStringLiteral("[k"),
                                 QStringLiteral("v]")},
                    RefusedWrite{"EmptyEntryLikeASection", QStringLiteral("a"),
                                 QStringLiteral("[k]"), QString()}),
    [](const testing::TestParamInfo<RefusedWrite>& p) { return std::string(p.param.name); });

// Colons, blanks inside names, "=", brackets, ";" and Cyrillic inside a value are all accepted,
// and after reloading they read back with the same bytes.
TEST(IniStore, WhatWasWrittenLoadsBackUnchanged) {
    IniStore store;
    ASSERT_TRUE(store.WriteString(QStringLiteral("category: Sea"), QStringLiteral("directory 1"),
                                  QStringLiteral("1")));
    ASSERT_TRUE(store.WriteString(QStringLiteral("directory: 1"), QStringLiteral("directory name"),
                                  QStringLiteral("/home/u/Фото = [x] ;y")));
    ASSERT_TRUE(
        store.WriteString(QStringLiteral("directory: 1"), QStringLiteral("empty"), QString()));
    ASSERT_TRUE(
        store.WriteString(QStringLiteral("[odd] name"), QStringLiteral("k]"), QStringLiteral("#")));
    ASSERT_TRUE(
        store.WriteString(QStringLiteral("[odd] name"), QStringLiteral("[k"), QStringLiteral("v")));
    const IniStore reloaded = Loaded(Saved(store));
    EXPECT_EQ(Saved(reloaded), Saved(store));
    EXPECT_EQ(reloaded.ReadString(QStringLiteral("DIRECTORY: 1"), QStringLiteral("Directory Name")),
              QStringLiteral("/home/u/Фото = [x] ;y"));
    EXPECT_EQ(reloaded.ReadString(QStringLiteral("[odd] name"), QStringLiteral("k]")),
              QStringLiteral("#"));
    EXPECT_EQ(reloaded.ReadString(QStringLiteral("[odd] name"), QStringLiteral("[k")),
              QStringLiteral("v"));
}

TEST(IniStore, HandlesALineOfOneMegabyteAndManyDeletions) {
    // 1 << 20 is 1048576 ASCII characters, so the decoded value has the same length.
    const std::string big(1 << 20, 'x');
    IniStore store = Loaded("[a]\nk=" + big + "\n");
    // Section "s" has not been written yet, so the read gives the empty default.
    EXPECT_EQ(store.ReadString(S, QStringLiteral("k")), QString());
    EXPECT_EQ(store.ReadString(QStringLiteral("a"), QStringLiteral("k")).size(), 1 << 20);
    // Enough deletions and rewrites to compact the section, its index and the text buffer.
    for (int i = 0; i < 2000; ++i) {
        // 2000 keys of 600 characters each, about 1.2 million characters in all, written into
        // section "s".
        ASSERT_TRUE(store.WriteString(S, QString::number(i), QString(600, u'v')));
    }
    // Deleting the even keys leaves the 1000 odd ones that the checks below expect.
    for (int i = 0; i < 2000; i += 2) {
        store.DeleteKey(S, QString::number(i));
    }
    // Each of the 60 sections is written and erased at once, so none of them may appear in
    // ReadSections.
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(
            store.WriteString(QString::number(i), QStringLiteral("k"), QStringLiteral("v")));
        store.EraseSection(QString::number(i));
    }
    EXPECT_EQ(store.ReadSection(S).size(), 1000);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(store.ValueExists(S, QString::number(i)), i % 2 == 1) << i;
    }
    // "s" follows "a" because it was written later.
    EXPECT_EQ(store.ReadSections(), (QStringList{QStringLiteral("a"), S}));
    EXPECT_EQ(Saved(Loaded(Saved(store))), Saved(store));
}

// A store given a path that does not exist starts empty, and UpdateFile creates the file.
TEST(IniStore, MissingFileIsEmptyAndSavingWritesItAtomically) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.wpi"));
    IniStore store(path);
    EXPECT_TRUE(store.ReadSections().isEmpty());
    ASSERT_TRUE(store.WriteString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("v")));
    ASSERT_TRUE(store.UpdateFile());
    IniStore again;
    ASSERT_TRUE(again.LoadFile(path));
    EXPECT_EQ(again.ReadString(QStringLiteral("a"), QStringLiteral("k")), QStringLiteral("v"));
    // Only the target file remains after saving, so no temporary file or backup is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("main.wpi")});
}

TEST(IniStore, FailedSaveKeepsTheOldFileAndTheStoreAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parameters.wpi"));
    IniStore store(path);
    ASSERT_TRUE(store.WriteString(QStringLiteral("new"), QStringLiteral("k"), QStringLiteral("v")));
    const std::string before = Saved(store);
    // A folder in the file's place cannot be replaced by the new file.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("parameters.wpi/inner")));
    // The save must fail while leaving the store and the folder's contents as they were.
    const IoResult result = store.UpdateFile();
    EXPECT_FALSE(result.ok);
    // The error names the path so that a user can tell which file failed.
    EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
    EXPECT_EQ(Saved(store), before);
    EXPECT_TRUE(QDir(path + QStringLiteral("/inner")).exists());
}

TEST(IniStore, FullDiskKeepsTheOldFileAndTheStoreAndSaysWhy) {
    // The disk is tested only where a small file system could be mounted; elsewhere the test is
    // skipped and says why.
    test_support::SmallFileSystem disk(64);
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small file system to fill: " << disk.WhyNot().toStdString();
    }
    const QString path = disk.FilePath(QStringLiteral("main.wpi"));
    IniStore store(path);
    // Two hundred entries give the old file enough size to tell it apart from the failed write.
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(store.WriteString(QStringLiteral("category: c"), QString::number(i),
                                      QStringLiteral("value %1").arg(i)));
    }
    ASSERT_TRUE(store.UpdateFile());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();

    // A few kilobytes: small enough to sit in a write buffer until the rename.
    ASSERT_TRUE(store.WriteString(QStringLiteral("category: c"), QStringLiteral("new"),
                                  QStringLiteral("v")));
    const std::string wanted = Saved(store);
    // From here the disk has no free space, so writing the new bytes must fail.
    ASSERT_TRUE(disk.Fill());
    const IoResult result = store.UpdateFile();
    EXPECT_FALSE(result.ok);
    // The error carries the system's message for a full disk.
    EXPECT_TRUE(result.error.contains(QStringLiteral("No space left on device")))
        << result.error.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old file still holds its earlier bytes, and the store still holds the new entry.
    EXPECT_EQ(file.readAll(), old);
    file.close();
    EXPECT_EQ(Saved(store), wanted);

    // Once space is freed, the same store saves, and the new bytes load back.
    disk.Free();
    ASSERT_TRUE(store.UpdateFile());
    IniStore again;
    ASSERT_TRUE(again.LoadFile(path));
    EXPECT_EQ(Saved(again), wanted);
}

TEST(IniStore, WhatIsNotARegularFileIsRefusedWithoutOpeningIt) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("main.wpi"));
    // A named pipe with owner read and write; a second path is a folder, and both must be refused.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("parameters.wpi"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("parameters.wpi")));
    for (const QString& path : {pipe, folder}) {
        IniStore store;
        // Opening the pipe would wait here for a writer for ever.
        const IoResult result = store.LoadFile(path);
        EXPECT_FALSE(result.ok) << path.toStdString();
        EXPECT_TRUE(result.error.contains(QStringLiteral("not a regular file")))
            << result.error.toStdString();
        // A refused load leaves the store empty.
        EXPECT_TRUE(store.ReadSections().isEmpty());
    }
}

// Another program's edit of the file while the store is open.
class OutsideEdit : public testing::Test {
  protected:
    // The handler is set only after the first load, so told_ collects only what later calls
    // report.
    void SetUp() override {
        path_ = dir_.filePath(QStringLiteral("main.wpi"));
        WriteOutside("[a]\r\nk=v\r\n\r\n");
        ASSERT_TRUE(store_.LoadFile(path_));
        store_.SetOutsideEditHandler([this](const QString& sentence) { told_ << sentence; });
    }
    // Written as an editor saves: a new file renamed over the old one, or in place.
    void WriteOutside(const QByteArray& bytes, bool inPlace = false) {
        // A write not in place goes to a separate file that is renamed over the target, giving the
        // path a new inode; a write in place truncates and rewrites the same file.
        const QString written = inPlace ? path_ : path_ + QStringLiteral(".editor");
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        if (!inPlace) {
            // POSIX rename replaces an existing file, while QFile::rename would refuse because the
            // target exists.
            ASSERT_EQ(::rename(QFile::encodeName(written).constData(),
                               QFile::encodeName(path_).constData()),
                      0);
        }
    }
    // An empty array stands for a file that cannot be opened, so a missing file compares as empty.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
    QString path_;
    IniStore store_;
    // Each sentence passed to the outside-edit handler, in the order told.
    QStringList told_;
};

TEST_F(OutsideEdit, WithoutChangesOfItsOwnTheStoreReadsTheFileAgain) {
    // First a renamed file, then one rewritten in place; the text written in place has a different
    // length from the file it replaces.
    for (const bool inPlace : {false, true}) {
        const QByteArray outside =
            inPlace ? "[a]\r\nk=in place, longer\r\n\r\n" : "[a]\r\nk=renamed\r\n\r\n";
        WriteOutside(outside, inPlace);
        // The same value again is no change of the store's own.
        ASSERT_TRUE(
            store_.WriteString(QStringLiteral("a"), QStringLiteral("k"),
                               store_.ReadString(QStringLiteral("a"), QStringLiteral("k"))));
        // Writing back the value already held is not a change, so the store stays unmodified.
        EXPECT_FALSE(store_.Modified());
        // With no changes of its own the store takes the other program's version: the file keeps
        // it, the store now saves the same bytes, and no copy is made.
        ASSERT_TRUE(store_.UpdateFile());
        EXPECT_EQ(Read(path_), outside) << inPlace;
        EXPECT_EQ(store_.SaveToBytes(), outside) << inPlace;
        EXPECT_FALSE(QFileInfo::exists(path_ + QStringLiteral(".outside.bak")));
    }
    // One sentence is told for each of the two outside edits.
    ASSERT_EQ(told_.size(), 2);
    EXPECT_TRUE(told_[0].contains(QStringLiteral("changed by another program")))
        << told_[0].toStdString();
}

// With a change of its own the store writes its version and keeps the other program's bytes in
// path.outside.bak, telling that path.
TEST_F(OutsideEdit, ChangesOfItsOwnAreSavedAndTheOtherVersionIsKeptBeside) {
    const QByteArray first = "[a]\r\nk=first outside\r\n\r\n";
    WriteOutside(first);
    ASSERT_TRUE(
        store_.WriteString(QStringLiteral("a"), QStringLiteral("mine"), QStringLiteral("1")));
    ASSERT_TRUE(store_.UpdateFile());
    EXPECT_EQ(Read(path_), store_.SaveToBytes());
    EXPECT_EQ(Read(path_ + QStringLiteral(".outside.bak")), first);
    ASSERT_EQ(told_.size(), 1);
    EXPECT_TRUE(told_[0].contains(path_ + QStringLiteral(".outside.bak")))
        << told_[0].toStdString();

    // A second outside edit never replaces the copy of the first.
    const QByteArray second = "[a]\r\nk=second outside\r\n\r\n";
    // The second edit is made in place; its copy goes to .outside.1.bak, and the first copy stays
    // as it was.
    WriteOutside(second, true);
    ASSERT_TRUE(
        store_.WriteString(QStringLiteral("a"), QStringLiteral("mine"), QStringLiteral("2")));
    ASSERT_TRUE(store_.UpdateFile());
    EXPECT_EQ(Read(path_ + QStringLiteral(".outside.bak")), first);
    EXPECT_EQ(Read(path_ + QStringLiteral(".outside.1.bak")), second);
    EXPECT_EQ(told_.size(), 2);
}

// An unchanged store leaves the file alone: the inode and the modification time, down to the
// nanosecond, are the same after UpdateFile.
TEST_F(OutsideEdit, AnUnchangedStoreWritesNothingAndAVanishedFileIsWrittenAgain) {
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path_).constData(), &before), 0);
    ASSERT_TRUE(store_.UpdateFile());
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path_).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    // After the file is removed, UpdateFile writes it again even though the store is unchanged,
    // and a vanished file counts as no outside edit.
    ASSERT_TRUE(QFile::remove(path_));
    ASSERT_TRUE(store_.UpdateFile());
    EXPECT_EQ(Read(path_), store_.SaveToBytes());
    EXPECT_TRUE(told_.isEmpty());
}

// Without a copy of the other version nothing is written over it.
TEST_F(OutsideEdit, NoCopyNoSave) {
    // Root can read the file despite its permissions, so the refusal could not happen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads a file without read permission";
    }
    WriteOutside("[a]\r\nk=unreadable\r\n\r\n");
    // Mode 0200 lets the owner write but not read, so the store cannot copy the other program's
    // version.
    ASSERT_EQ(::chmod(QFile::encodeName(path_).constData(), 0200), 0);
    ASSERT_TRUE(
        store_.WriteString(QStringLiteral("a"), QStringLiteral("mine"), QStringLiteral("1")));
    // Permissions are restored right after the call so that Read below can open the file.
    const IoResult result = store_.UpdateFile();
    ::chmod(QFile::encodeName(path_).constData(), 0600);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(Read(path_), QByteArray("[a]\r\nk=unreadable\r\n\r\n"));
    // The store stays modified, so a later UpdateFile will try to save again.
    EXPECT_TRUE(store_.Modified());
}

// A store made without a path has nowhere to save, so UpdateFile fails.
TEST(IniStore, SaveWithoutAFileNameFails) {
    IniStore store;
    EXPECT_FALSE(store.UpdateFile().ok);
}

}  // namespace
}  // namespace vorkel::ini
