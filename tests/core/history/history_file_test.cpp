#include "core/history/history_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "../ini/qstring_printer.h"
#include "core/history/history_text.h"

namespace vorkel::history {
namespace {

using namespace Qt::Literals::StringLiterals;

class History : public testing::Test {
  protected:
    // The n-th change: a time n minutes after a fixed start, in an offset of its own.
    static Entry Shown(int n, const QString& monitor, const QString& picture = {},
                       const QString& category = u"Landscapes"_s) {
        return Entry{QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC)
                         .addSecs(60LL * n)
                         .toOffsetFromUtc(3600),
                     monitor, picture.isEmpty() ? u"/pictures/%1.jpg"_s.arg(n) : picture, category};
    }
    // The n of "/pictures/<n>.jpg".
    static QString Number(const Entry& entry) {
        return QFileInfo(entry.picture).completeBaseName();
    }
    // Steps back ('<') and forward ('>') on the walk of `monitor`: the picture numbers reached,
    // "-" where there was none.
    static QString Walk(HistoryFile& history, const QString& monitor, const char* moves) {
        QStringList reached;
        for (const char* move = moves; *move != '\0'; ++move) {
            const std::optional<Entry> entry =
                *move == '<' ? history.Back(monitor) : history.Forward(monitor);
            reached.append(entry ? Number(*entry) : u"-"_s);
        }
        return reached.join(u' ');
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    void WriteHistory(const QByteArray& bytes) {
        QFile file(dir_.filePath(u"history.tsv"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // The picture numbers of Entries(), newest first.
    static QStringList Pictures(const HistoryFile& history) {
        QStringList pictures;
        for (const ListedEntry& listed : history.Entries()) {
            pictures.append(Number(listed.entry));
        }
        return pictures;
    }

    QTemporaryDir dir_;
};

// Names with every character the format must carry come back exactly, after a save and a load
// into another object; a missing file before it is an empty history.
TEST_F(History, NamesSurviveTheFile) {
    const QString names[] = {
        u"tab\there"_s, u"line\nbreak"_s, u"back\\slash\\t"_s,
        u"\\"_s,        u"crlf\r\n"_s,    u"Ünïcødé 壁紙 🌄"_s,
        u""_s,
    };
    HistoryFile written(dir_.path());
    ASSERT_TRUE(written.Load().isEmpty());
    EXPECT_EQ(written.Size(), 0);
    int n = 0;
    for (const QString& name : names) {
        // The name as monitor, picture and category; an empty category besides.
        ASSERT_TRUE(
            written.Record(Shown(++n, u"DP-1 "_s + name, u"/p/"_s + name + u".jpg"_s, name)));
    }
    ASSERT_TRUE(written.Save());
    EXPECT_TRUE(Read(written.Path()).startsWith("# vorkel history 1\n"));

    HistoryFile read(dir_.path());
    ASSERT_TRUE(read.Load().isEmpty());
    const std::vector<ListedEntry> before = written.Entries();
    const std::vector<ListedEntry> after = read.Entries();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].entry, before[i].entry) << i;
        EXPECT_EQ(after[i].entry.time.offsetFromUtc(), 3600);
    }
}

// 1,001 changes keep the newest 1,000, in order, in memory and through the file.
TEST_F(History, TheOldestEntryGoesFirst) {
    HistoryFile history(dir_.path());
    for (int n = 1; n <= HistoryFile::kCapacity + 1; ++n) {
        ASSERT_TRUE(history.Record(Shown(n, n % 2 == 0 ? u"A"_s : u"B"_s)));
    }
    ASSERT_TRUE(history.Save());
    HistoryFile read(dir_.path());
    ASSERT_TRUE(read.Load().isEmpty());
    for (const HistoryFile* h : {&history, &read}) {
        const QStringList pictures = Pictures(*h);
        ASSERT_EQ(pictures.size(), HistoryFile::kCapacity);
        EXPECT_EQ(pictures.front(), u"1001"_s);
        EXPECT_EQ(pictures.back(), u"2"_s);
        for (int i = 0; i < pictures.size(); ++i) {
            ASSERT_EQ(pictures[i].toInt(), HistoryFile::kCapacity + 1 - i);
        }
    }
    // An entry without a time could not be written: it is refused.
    EXPECT_FALSE(history.Record(Entry{QDateTime(), u"A"_s, u"/x.jpg"_s, {}}));
    EXPECT_EQ(history.Size(), HistoryFile::kCapacity);
}

// Each monitor walks its own changes and the whole desktop's, back and forward as a browser does.
TEST_F(History, EachMonitorWalksBackAndForward) {
    HistoryFile history(dir_.path());
    EXPECT_EQ(Walk(history, u"A"_s, "<>"), u"- -"_s);
    // 1 A, 2 B, 3 whole desktop, 4 A, 5 B, 6 A
    const QString monitors[] = {u"A"_s, u"B"_s, u""_s, u"A"_s, u"B"_s, u"A"_s};
    int n = 0;
    for (const QString& monitor : monitors) {
        ASSERT_TRUE(history.Record(Shown(++n, monitor)));
    }
    // A takes in the whole desktop's 3, which showed on A too; no further than its oldest.
    EXPECT_EQ(Walk(history, u"A"_s, "<<<<"), u"4 3 1 -"_s);
    EXPECT_EQ(Walk(history, u"B"_s, "<<"), u"3 2"_s);
    // The whole desktop walks only its own entries.
    EXPECT_EQ(Walk(history, u""_s, "<"), u"-"_s);
    // Forward again up to the newest; then nothing: the caller draws anew.
    EXPECT_EQ(Walk(history, u"A"_s, ">>>>"), u"3 4 6 -"_s);

    // Back to 3 on A and a new change there: A's forward part (4, 6) is dropped, B's entries and
    // the whole desktop's stay; B's walk is where it was.
    EXPECT_EQ(Walk(history, u"A"_s, "<<"), u"4 3"_s);
    ASSERT_TRUE(history.Record(Shown(7, u"A"_s)));
    EXPECT_EQ(Walk(history, u"A"_s, ">"), u"-"_s);
    EXPECT_EQ(Pictures(history), u"7 5 3 2 1"_s.split(u' '));
    EXPECT_EQ(Walk(history, u"A"_s, "<"), u"3"_s);
    EXPECT_EQ(Walk(history, u"B"_s, ">"), u"3"_s);

    // A whole-desktop change shows on every monitor: every walk is at it.
    ASSERT_TRUE(history.Record(Shown(8, u""_s)));
    EXPECT_EQ(Walk(history, u"A"_s, "><"), u"- 7"_s);
    EXPECT_EQ(Walk(history, u"B"_s, "><"), u"- 5"_s);
    EXPECT_EQ(Walk(history, u""_s, "<"), u"3"_s);
}

// After a restart each walk is at its newest entry: Back brings the picture shown before it.
TEST_F(History, BackAfterARestartBringsThePictureBefore) {
    {
        HistoryFile history(dir_.path());
        for (int n = 1; n <= 4; ++n) {
            ASSERT_TRUE(history.Record(Shown(n, n % 2 == 0 ? u"A"_s : u"B"_s)));
        }
        EXPECT_EQ(Walk(history, u"A"_s, "<"), u"2"_s);  // not saved
        ASSERT_TRUE(history.Save());
    }
    HistoryFile restarted(dir_.path());
    ASSERT_TRUE(restarted.Load().isEmpty());
    EXPECT_EQ(Walk(restarted, u"A"_s, "><"), u"- 2"_s);
    EXPECT_EQ(Walk(restarted, u"B"_s, "<"), u"1"_s);
}

// The list says which pictures are gone, asked when the list is made.
TEST_F(History, TheListTellsAMissingPicture) {
    const QString picture = dir_.filePath(u"there.jpg"_s);
    ASSERT_TRUE(QFile(picture).open(QIODevice::WriteOnly));
    HistoryFile history(dir_.path());
    ASSERT_TRUE(history.Record(Shown(1, u"A"_s, picture)));
    ASSERT_TRUE(history.Record(Shown(2, u"A"_s, dir_.filePath(u"gone.jpg"_s))));
    std::vector<ListedEntry> listed = history.Entries();
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_TRUE(listed[0].missing);
    EXPECT_FALSE(listed[1].missing);
    ASSERT_TRUE(QFile::remove(picture));
    EXPECT_TRUE(history.Entries()[1].missing);
}

// A file that does not read is kept as a copy of the same bytes; the history starts empty, the
// user is told why and where the copy is, and the next save writes a good file.
TEST_F(History, ADamagedFileIsKeptAndTheHistoryStartsAnew) {
    const QByteArray header = QByteArray(kHistoryHeader) + '\n';
    const QByteArray good = "2026-01-02T03:04:05.000+01:00\tA\t/a.jpg\tcat\n";
    QByteArray huge(HistoryFile::kLargestFile + 1, 'x');
    huge.prepend(header + good);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* why;
    };
    const Case cases[] = {
        {"wrong header", "# some other file\n" + good, "first line"},
        {"wrong field count", header + good + "2026-01-02T03:04:05Z\tA\t/a.jpg\tcat\textra\n",
         "line 3 has 5 fields"},
        {"bad time", header + "yesterday\tA\t/a.jpg\tcat\n", "line 2"},
        {"invalid UTF-8", header + "2026-01-02T03:04:05Z\tA\t/\xff\xfe.jpg\tcat\n", "UTF-8"},
        {"huge file", huge, "larger than 16 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir_.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir_.path()));
        WriteHistory(c.bytes);
        HistoryFile history(dir_.path());
        ASSERT_TRUE(history.Record(Shown(1, u"B"_s)));  // replaced by the load
        const QString said = history.Load();
        const QString copy = history.Path() + u".bak"_s;
        EXPECT_TRUE(said.contains(QLatin1String(c.why))) << qPrintable(said);
        EXPECT_TRUE(said.contains(copy)) << qPrintable(said);
        EXPECT_EQ(Read(copy), c.bytes);
        EXPECT_EQ(history.Size(), 0);
        EXPECT_FALSE(history.Back(u"A"_s));

        ASSERT_TRUE(history.Record(Shown(2, u"A"_s)));
        ASSERT_TRUE(history.Save());
        HistoryFile again(dir_.path());
        EXPECT_TRUE(again.Load().isEmpty());
        EXPECT_EQ(again.Size(), 1);
        EXPECT_EQ(Read(copy), c.bytes);
    }
}

// A folder or a pipe where the file should be: nothing to copy (and a pipe is never opened, it
// would hold the start); the history starts empty, the user is told, nothing replaces it.
TEST_F(History, AFolderOrAPipeInTheFilesPlaceIsLeftAlone) {
    const QString path = dir_.filePath(u"history.tsv"_s);
    struct Case {
        const char* name;
        std::function<bool()> make;
        const char* why;
    };
    const Case cases[] = {
        {"folder", [&] { return QDir().mkpath(path + u"/inside"_s); }, "it is a folder"},
        {"pipe", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir_.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir_.path()));
        ASSERT_TRUE(c.make());
        const QFileInfo before(path);
        HistoryFile history(dir_.path());
        const QString said = history.Load();
        EXPECT_TRUE(said.contains(QLatin1String(c.why))) << qPrintable(said);
        EXPECT_TRUE(said.contains(u"left as it is"_s)) << qPrintable(said);
        EXPECT_EQ(history.Size(), 0);
        ASSERT_TRUE(history.Record(Shown(1, u"A"_s)));
        EXPECT_FALSE(history.Save());
        const QFileInfo after(path);
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_FALSE(QFileInfo::exists(path + u".bak"_s));
    }
}

// A file this user may not read: the history starts empty with the system's reason, and the file
// is not replaced.
TEST_F(History, AnUnreadableFileIsToldAndLeftAlone) {
    WriteHistory(QByteArray(kHistoryHeader) + "\n2026-01-02T03:04:05Z\tA\t/a.jpg\tcat\n");
    const QString path = dir_.filePath(u"history.tsv"_s);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    if (::access(QFile::encodeName(path).constData(), R_OK) == 0) {
        GTEST_SKIP() << "this user reads every file (root)";
    }
    HistoryFile history(dir_.path());
    const QString said = history.Load();
    EXPECT_TRUE(said.contains(u"ermission denied"_s)) << qPrintable(said);
    EXPECT_EQ(history.Size(), 0);
    ASSERT_TRUE(history.Record(Shown(1, u"A"_s)));
    EXPECT_FALSE(history.Save());
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(Read(path), QByteArray(kHistoryHeader) + "\n2026-01-02T03:04:05Z\tA\t/a.jpg\tcat\n");
}

}  // namespace
}  // namespace vorkel::history
