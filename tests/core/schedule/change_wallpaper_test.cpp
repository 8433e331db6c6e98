#include "core/schedule/change_wallpaper.h"

#include <deque>
#include <vector>

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/ini/date_time_text.h"

namespace vorkel::schedule {
namespace {

using namespace Qt::Literals::StringLiterals;

class FakeClock final : public Clock {
  public:
    QDateTime Now() const override { return now; }
    std::chrono::milliseconds SinceBoot() const override { return sinceBoot; }
    QDateTime now{QDate(2004, 2, 29), QTime(16, 9, 31)};
    std::chrono::milliseconds sinceBoot{std::chrono::hours(1)};
};

// Draws the numbers of `draws` in turn, then 0.
class ScriptedRandom final : public RandomSource {
  public:
    quint32 Next() override {
        if (draws.empty()) {
            return 0;
        }
        const quint32 next = draws.front();
        draws.pop_front();
        return next;
    }
    std::deque<quint32> draws;
};

const QString kSection = u"common parameters"_s;

class ChangingTheWallpaper : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        settings_.SetFileName(dir_.filePath(u"parameters.wpi"_s));
        for (const QString& name : {u"A.jpg"_s, u"B.jpg"_s, u"C.jpg"_s}) {
            const QString path = dir_.filePath(name);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            paths_.append(path);
        }
    }
    // A Listed category holding the given paths, in order.
    void Catalogue(const QStringList& paths) {
        int n = 0;
        for (const QString& path : paths) {
            EXPECT_TRUE(catalogue_.WriteString(u"category: Mix"_s,
                                               u"file T "_s + QString::number(++n), path));
        }
    }
    WallpaperActions Actions() {
        return {[this](const QString& path) {
                    probed_.append(path);
                    return passing_.contains(path);
                },
                [this](const QStringList& paths) {
                    composed_.append(paths);
                    QStringList failures;
                    for (const QString& path : paths) {
                        if (failures_.contains(path)) {
                            failures.append(path + u": "_s + failures_.value(path));
                        }
                    }
                    return ComposedWallpaper{imaging::Bitmap32(4, 2), failures.join(u"; "_s)};
                },
                [this](const imaging::Bitmap32& bitmap) {
                    setSizes_.append(QSize(bitmap.width(), bitmap.height()));
                    return setResult_;
                },
                [this] { return pictureCount_; },
                [this] { return monitorNames_; },
                [this](const QString& path) { return excluded_.contains(path); }};
    }
    ChangeScheduler Scheduler() {
        return ChangeScheduler(catalogue_, settings_, clock_, random_, Actions(),
                               QLocale(QLocale::German, QLocale::Germany));
    }
    QString Saved(const QString& key) const {
        return ini::IniStore(settings_.FileName()).ReadString(kSection, key);
    }

    QTemporaryDir dir_;
    QStringList paths_;
    ini::IniStore catalogue_;
    ini::IniStore settings_;
    FakeClock clock_;
    ScriptedRandom random_;
    int pictureCount_ = 0;
    QStringList monitorNames_;
    QStringList excluded_;
    QStringList passing_;
    QHash<QString, QString> failures_;  // why a picture does not load, by path
    QStringList probed_;
    QStringList composed_;
    QList<QSize> setSizes_;
    IoResult setResult_;
};

TEST_F(ChangingTheWallpaper, WithoutCandidatesNothingIsWritten) {
    ChangeScheduler scheduler = Scheduler();
    const ChangeOutcome outcome = scheduler.ChangeWallpaper(0);
    EXPECT_FALSE(outcome.changed);
    EXPECT_TRUE(outcome.picture.isEmpty());
    EXPECT_TRUE(settings_.ReadSections().isEmpty());
    EXPECT_FALSE(QFile::exists(settings_.FileName()));
    EXPECT_TRUE(composed_.isEmpty());
}

TEST_F(ChangingTheWallpaper, AFirstChangeTakesCandidateZeroAsTheLastFile) {
    Catalogue(paths_);
    passing_ = paths_;
    ChangeScheduler scheduler = Scheduler();
    const ChangeOutcome outcome = scheduler.ChangeWallpaper(1);  // Forward, after A
    EXPECT_TRUE(outcome.changed);
    EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.picture, paths_[1]);
    EXPECT_EQ(composed_, QStringList{paths_[1]});
    EXPECT_EQ(setSizes_, QList<QSize>{QSize(4, 2)});
    EXPECT_EQ(Saved(u"LastFileName"_s), paths_[1]);
    EXPECT_EQ(Saved(u"LastChangeTimeF"_s), u"29.02.2004 16:09:31"_s);
    EXPECT_EQ(scheduler.LastChangeTime(), clock_.now);
    EXPECT_EQ(scheduler.Candidates(), paths_);
}

TEST_F(ChangingTheWallpaper, ForwardGoesOnFromTheStoredLastFile) {
    Catalogue(paths_);
    passing_ = {paths_[0]};
    EXPECT_TRUE(settings_.WriteString(kSection, u"LastFileName"_s, paths_[1]));
    ChangeScheduler scheduler = Scheduler();
    const ChangeOutcome outcome = scheduler.ChangeWallpaper(1);
    EXPECT_EQ(probed_, (QStringList{paths_[2], paths_[0]}));
    EXPECT_EQ(outcome.picture, paths_[0]);
    EXPECT_EQ(Saved(u"LastFileName"_s), paths_[0]);
}

// A picture listed twice comes in turn at each of its places, also across restarts: each change
// starts from the settings file as the one before saved it.
TEST_F(ChangingTheWallpaper, APictureListedTwiceComesInTurnAtEachPlaceAcrossRestarts) {
    const QString fish = paths_[0];
    const QString santa = paths_[1];
    Catalogue({fish, santa, fish});
    passing_ = paths_;
    const struct {
        const char* name;
        int sequence;
        QStringList expected;
    } cases[] = {
        {"forward", 1, {santa, fish, fish, santa, fish, fish}},
        {"backward", 2, {fish, santa, fish, fish, santa, fish}},
    };
    for (const auto& c : cases) {
        (void)QFile::remove(settings_.FileName());
        settings_ = ini::IniStore(settings_.FileName());
        QStringList shown;
        for (qsizetype i = 0; i < c.expected.size(); ++i) {
            shown.append(Scheduler().ChangeWallpaper(c.sequence).picture);
            settings_ = ini::IniStore(settings_.FileName());  // the program starts again
        }
        EXPECT_EQ(shown, c.expected) << c.name;
    }
}

// The stored position no longer holds the last file (the catalogue changed): the sequence goes on
// from the file's first place, and the new position is stored.
TEST_F(ChangingTheWallpaper, AStoredPositionThatNoLongerFitsFallsBackToTheFirstPlaceOfTheFile) {
    const QString fish = paths_[0];
    const QString santa = paths_[1];
    Catalogue({santa, fish, fish});
    passing_ = paths_;
    const struct {
        const char* name;
        QString position;
        QString expected;
        QString expectedPosition;
    } cases[] = {
        {"the place holds the file", u"2"_s, santa, u"0"_s},
        {"the place holds another file", u"0"_s, fish, u"2"_s},
        {"beyond the end", u"9"_s, fish, u"2"_s},
        {"not a number", u"x"_s, fish, u"2"_s},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(settings_.WriteString(kSection, u"LastFileName"_s, fish));
        EXPECT_TRUE(settings_.WriteString(kSection, u"LastFilePosition"_s, c.position));
        EXPECT_EQ(Scheduler().ChangeWallpaper(1).picture, c.expected) << c.name;
        EXPECT_EQ(Saved(u"LastFilePosition"_s), c.expectedPosition) << c.name;
    }
}

TEST_F(ChangingTheWallpaper, EveryCandidateFailingTheProbeStillSetsTheOneReachedLast) {
    Catalogue(paths_);
    EXPECT_TRUE(settings_.WriteString(kSection, u"LastFileName"_s, paths_[1]));
    ChangeScheduler scheduler = Scheduler();
    const ChangeOutcome outcome = scheduler.ChangeWallpaper(2);  // Backward: A, C, B, then A
    EXPECT_EQ(probed_, (QStringList{paths_[0], paths_[2], paths_[1]}));
    EXPECT_TRUE(outcome.changed);
    EXPECT_EQ(composed_, QStringList{paths_[0]});
    EXPECT_EQ(Saved(u"LastFileName"_s), paths_[0]);
}

// One picture per monitor: each the next after the one before, in one change.
TEST_F(ChangingTheWallpaper, SeveralPicturesAreTheNextCandidatesInTurnAndTheLastIsStored) {
    Catalogue(paths_);
    passing_ = paths_;
    EXPECT_TRUE(settings_.WriteString(kSection, u"LastFileName"_s, paths_[0]));
    pictureCount_ = 3;
    struct Case {
        int sequence;
        QStringList expected;
    };
    const Case cases[] = {
        {1, {paths_[1], paths_[2], paths_[0]}},  // Forward after A, wrapping round
        {2, {paths_[2], paths_[1], paths_[0]}},  // Backward after A
    };
    for (const Case& c : cases) {
        composed_.clear();
        setSizes_.clear();
        EXPECT_TRUE(settings_.WriteString(kSection, u"LastFileName"_s, paths_[0]));
        ChangeScheduler scheduler = Scheduler();
        const ChangeOutcome outcome = scheduler.ChangeWallpaper(c.sequence);
        EXPECT_TRUE(outcome.changed);
        EXPECT_EQ(outcome.pictures, c.expected);
        EXPECT_EQ(composed_, c.expected);
        EXPECT_EQ(setSizes_.size(), 1);  // one wallpaper for all monitors
        EXPECT_EQ(Saved(u"LastFileName"_s), paths_[0]);
    }
}

TEST_F(ChangingTheWallpaper, RandomPicturesForSeveralMonitorsDrawAgainRatherThanRepeat) {
    Catalogue(paths_);
    passing_ = paths_;
    EXPECT_TRUE(settings_.WriteString(kSection, u"LastFileName"_s, paths_[2]));
    pictureCount_ = 3;
    // B; then A; then B again (already shown), drawn anew: C.
    random_.draws = {1, 0, 1, 2};
    ChangeScheduler scheduler = Scheduler();
    const ChangeOutcome outcome = scheduler.ChangeWallpaper(0);
    EXPECT_EQ(outcome.pictures, (QStringList{paths_[1], paths_[0], paths_[2]}));

    // More monitors than candidates: pictures repeat, nothing loops.
    pictureCount_ = 5;
    EXPECT_EQ(Scheduler().ChangeWallpaper(0).pictures.size(), 5);
}

// "Random" with a fair shuffle: every candidate once a round, a picture that does not load
// passed over, and with two monitors each its own round and never one picture on both.
TEST_F(ChangingTheWallpaper, RandomWithAShuffleShowsEachCandidateOnceARound) {
    const QString broken = dir_.filePath(u"broken.jpg"_s);
    Catalogue({paths_[0], paths_[1], broken, paths_[2]});
    passing_ = paths_;
    ShuffleRound round;
    ChangeScheduler scheduler = Scheduler();
    scheduler.SetShuffleRound(&round);
    QStringList shown;
    for (int change = 0; change < 3; ++change) {
        const ChangeOutcome outcome = scheduler.ChangeWallpaper(0);
        ASSERT_TRUE(outcome.changed) << outcome.error.toStdString();
        shown << outcome.picture;
    }
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()),
              QSet<QString>(paths_.begin(), paths_.end()));
    EXPECT_FALSE(probed_.isEmpty());

    // Two monitors, each through the three of its own round; the first changes, while the
    // rounds have enough left, never put one picture on both.
    pictureCount_ = 2;
    monitorNames_ = {u"A"_s, u"B"_s};
    QSet<QString> onA;
    QSet<QString> onB;
    for (int change = 0; change < 3; ++change) {
        const ChangeOutcome outcome = scheduler.ChangeWallpaper(0);
        ASSERT_EQ(outcome.pictures.size(), 2);
        if (change < 2) {
            EXPECT_NE(outcome.pictures[0], outcome.pictures[1]) << "change " << change;
        }
        onA << outcome.pictures[0];
        onB << outcome.pictures[1];
    }
    const QSet<QString> all(paths_.begin(), paths_.end());
    EXPECT_EQ(onA, all);
    EXPECT_EQ(onB, all);
}

// Pictures never to show are passed over by every sequence; with all of them so, the change
// says it and nothing is written or set.
TEST_F(ChangingTheWallpaper, ExcludedPicturesAreNeverChosen) {
    Catalogue(paths_);
    passing_ = paths_;
    const struct {
        int sequence;
        QStringList excluded;
        QStringList allowed;  // what the changes may show; empty: nothing changes
    } cases[] = {
        {0, {paths_[0], paths_[1]}, {paths_[2]}},
        {1, {paths_[1]}, {paths_[0], paths_[2]}},
        {2, {paths_[2], paths_[0]}, {paths_[1]}},
        {0, paths_, {}},
        {1, paths_, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence);
        excluded_ = c.excluded;
        ShuffleRound round;
        ChangeScheduler scheduler = Scheduler();
        scheduler.SetShuffleRound(&round);
        const int before = static_cast<int>(setSizes_.size());
        for (int change = 0; change < 4; ++change) {
            const ChangeOutcome outcome = scheduler.ChangeWallpaper(c.sequence);
            EXPECT_EQ(outcome.changed, !c.allowed.isEmpty());
            EXPECT_EQ(outcome.allExcluded, c.allowed.isEmpty());
            if (outcome.changed) {
                EXPECT_TRUE(c.allowed.contains(outcome.picture)) << outcome.picture.toStdString();
            }
        }
        EXPECT_EQ(setSizes_.size() - before, c.allowed.isEmpty() ? 0 : 4);
    }
}

TEST_F(ChangingTheWallpaper, OnePictureOfSeveralMissingRecordsNoChange) {
    const QString gone = dir_.filePath(u"gone.jpg"_s);
    Catalogue({paths_[0], gone});
    passing_ = {paths_[0], gone};
    pictureCount_ = 2;
    EXPECT_TRUE(settings_.WriteString(kSection, u"LastFileName"_s, paths_[1]));
    const ChangeOutcome outcome = Scheduler().ChangeWallpaper(1);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(outcome.picture, gone);
    EXPECT_TRUE(composed_.isEmpty());
}

TEST_F(ChangingTheWallpaper, AChosenFileThatDoesNotExistRecordsNoChange) {
    const QString gone = dir_.filePath(u"gone.jpg"_s);
    Catalogue({gone});
    ChangeScheduler scheduler = Scheduler();
    const ChangeOutcome outcome = scheduler.ChangeWallpaper(0);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(outcome.picture, gone);
    EXPECT_EQ(Saved(u"LastFileName"_s), gone);
    EXPECT_FALSE(settings_.ValueExists(kSection, u"LastChangeTimeF"_s));
    EXPECT_TRUE(composed_.isEmpty());
    EXPECT_EQ(outcome.error, gone + u": the file is absent"_s);
    // Due again at the next tick.
    EXPECT_FALSE(scheduler.IsDue(0));
    clock_.sinceBoot += std::chrono::seconds(5);
    EXPECT_TRUE(scheduler.IsDue(0));
}

// A picture that does not load, or a wallpaper the desktop refused (a full disk): the wallpaper
// shown stays (never the failure picture), nothing is recorded as a change, and the period stays
// due for the next try.
TEST_F(ChangingTheWallpaper, AFailedChangeKeepsTheWallpaperAndIsNotRecordedAsDone) {
    Catalogue(paths_);
    passing_ = paths_;
    struct Case {
        const char* name;
        QString damaged;  // this picture does not load
        IoResult set;
        QString error;
        int setCalls;
    };
    const Case cases[] = {
        {"does not load", paths_[1], IoResult::Success(),
         paths_[1] + u": damaged at byte 4113: Bogus marker length"_s, 0},
        {"refused by the desktop",
         {},
         IoResult::Failure(u"No space left on device"_s),
         u"No space left on device"_s,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failures_.clear();
        if (!c.damaged.isEmpty()) {
            failures_.insert(c.damaged, u"damaged at byte 4113: Bogus marker length"_s);
        }
        setSizes_.clear();
        setResult_ = c.set;
        EXPECT_TRUE(settings_.WriteString(kSection, u"LastFileName"_s, paths_[0]));
        ChangeScheduler scheduler = Scheduler();
        const ChangeOutcome outcome = scheduler.ChangeWallpaper(1);
        EXPECT_FALSE(outcome.changed);
        EXPECT_EQ(outcome.picture, paths_[1]);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(setSizes_.size(), c.setCalls);
        EXPECT_EQ(scheduler.LastChangeTime(), DateTimeFromOleDate(0.0));
        EXPECT_FALSE(settings_.ValueExists(kSection, u"LastChangeTimeF"_s));
    }
}

// After failed changes the next try waits one tick, then twice as long each time, never longer
// than the period; a change that works ends the pauses.
TEST_F(ChangingTheWallpaper, FailedChangesAreTriedAgainWithAGrowingPause) {
    const QString gone = dir_.filePath(u"gone.jpg"_s);
    Catalogue({gone});  // a Listed picture on a drive that is away
    ChangeScheduler scheduler = Scheduler();
    constexpr int kFiveMinutes = 3;
    using std::chrono::seconds;
    std::vector<seconds> waited;
    for (int failure = 0; failure < 8; ++failure) {
        ASSERT_TRUE(scheduler.IsDue(kFiveMinutes));
        EXPECT_FALSE(scheduler.ChangeWallpaper(0).changed);
        seconds pause{0};
        while (!scheduler.IsDue(kFiveMinutes)) {
            clock_.sinceBoot += seconds(5);
            pause += seconds(5);
        }
        waited.push_back(pause);
    }
    EXPECT_EQ(waited,
              (std::vector<seconds>{seconds(5), seconds(10), seconds(20), seconds(40), seconds(80),
                                    seconds(160), seconds(300), seconds(300)}));
    // Back again: changed at once, and no pause after it.
    QFile::copy(paths_[0], gone);
    passing_ = {gone};
    EXPECT_TRUE(scheduler.ChangeWallpaper(0).changed);
    clock_.now = clock_.now.addSecs(300);
    EXPECT_TRUE(scheduler.IsDue(kFiveMinutes));
}

// A sleep or a jump of the wall clock: at the first tick after it the change that became due is
// made (the timer ticks every 5 s, so within 10 s of the wake). The clock seam plays the time:
// the wall clock jumps, the time since boot (CLOCK_BOOTTIME, which counts the sleep) too.
TEST_F(ChangingTheWallpaper, AChangeThatFellDueInASleepIsDueAtTheFirstTickAfterIt) {
    Catalogue(paths_);
    passing_ = paths_;
    using std::chrono::hours;
    constexpr int kDay = 0;
    constexpr int kSystemStart = 2;
    constexpr int kHour = 7;
    const struct {
        const char* name;
        int period;
        qint64 sleptSeconds;  // the wall clock and the boot time both go on by this much
        qint64 jumpSeconds;   // the wall clock alone jumps by this much
        bool due;
    } cases[] = {
        {"a night's sleep across midnight, daily", kDay, 9 * 3600, 0, true},
        {"a short sleep on the same day, daily", kDay, 600, 0, false},
        {"two hours asleep, hourly", kHour, 2 * 3600, 0, true},
        {"the clock set forward an hour, hourly", kHour, 0, 3600, true},
        {"the clock set back, hourly", kHour, 0, -600, true},
        {"a sleep is no new start of the system", kSystemStart, 9 * 3600, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock_.now = QDateTime(QDate(2026, 12, 13), QTime(22, 30));
        clock_.sinceBoot = hours(1);
        ChangeScheduler scheduler = Scheduler();
        ASSERT_TRUE(scheduler.ChangeWallpaper(1).changed);
        ASSERT_FALSE(scheduler.IsDue(c.period));
        clock_.now = clock_.now.addSecs(c.sleptSeconds + c.jumpSeconds);
        clock_.sinceBoot += std::chrono::seconds(c.sleptSeconds);
        EXPECT_EQ(scheduler.IsDue(c.period), c.due);
    }
}

// Nothing is written while every try fails the same way (no new mtime every tick).
TEST_F(ChangingTheWallpaper, RepeatedFailuresWriteTheSettingsOnlyWhenSomethingChanged) {
    const QString gone = dir_.filePath(u"gone.jpg"_s);
    Catalogue({gone});
    ChangeScheduler scheduler = Scheduler();
    EXPECT_FALSE(scheduler.ChangeWallpaper(0).changed);
    auto inode = [this] {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(settings_.FileName()).constData(), &info), 0);
        return info.st_ino;
    };
    const auto written = inode();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(scheduler.ChangeWallpaper(0).changed);
    }
    // Every save replaces the file: the same file means no save.
    EXPECT_EQ(inode(), written);
}

TEST_F(ChangingTheWallpaper, ASettingsFileThatCannotBeWrittenIsReported) {
    Catalogue(paths_);
    passing_ = paths_;
    settings_.SetFileName(dir_.filePath(u"A.jpg/parameters.wpi"_s));
    ChangeScheduler scheduler = Scheduler();
    const ChangeOutcome outcome = scheduler.ChangeWallpaper(1);
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(outcome.error.isEmpty());
    // Nothing is lost: the store holds what the next save writes.
    EXPECT_EQ(settings_.ReadString(kSection, u"LastFileName"_s), paths_[1]);
}

TEST_F(ChangingTheWallpaper, StoreChangeTimeWritesBothFormsAndRestartsTheCount) {
    ChangeScheduler scheduler = Scheduler();
    EXPECT_TRUE(scheduler.IsDue(3));
    ASSERT_TRUE(scheduler.StoreChangeTime().ok);
    const double ole = OleDateFromDateTime(clock_.now);
    const QLocale german(QLocale::German, QLocale::Germany);
    // Fifteen significant digits.
    EXPECT_NEAR(german.toDouble(Saved(u"LastChangeTime"_s)), ole, 1e-9);
    EXPECT_EQ(Saved(u"LastChangeTimeF"_s), u"29.02.2004 16:09:31"_s);
    clock_.now = clock_.now.addSecs(297);
    EXPECT_FALSE(scheduler.IsDue(3));
    clock_.now = clock_.now.addSecs(1);
    EXPECT_TRUE(scheduler.IsDue(3));
}

TEST_F(ChangingTheWallpaper, TheLastChangeTimeLoadsFromTheSettings) {
    ChangeScheduler scheduler = Scheduler();
    scheduler.LoadLastChangeTime();
    EXPECT_EQ(scheduler.LastChangeTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_TRUE(settings_.WriteString(kSection, u"LastChangeTimeF"_s, u"28.02.2004 10:00:00"_s));
    scheduler.LoadLastChangeTime();
    EXPECT_EQ(scheduler.LastChangeTime(), QDateTime(QDate(2004, 2, 28), QTime(10, 0)));
    EXPECT_TRUE(settings_.WriteString(kSection, u"LastChangeTimeF"_s, u"garbage"_s));
    scheduler.LoadLastChangeTime();
    EXPECT_EQ(scheduler.LastChangeTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

}  // namespace
}  // namespace vorkel::schedule
