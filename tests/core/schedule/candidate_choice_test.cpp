#include "core/schedule/candidate_choice.h"

#include <deque>
#include <ostream>

#include <gtest/gtest.h>

namespace vorkel::schedule {
namespace {

using namespace Qt::Literals::StringLiterals;

// Hands out the given numbers in turn, then zeros.
class ScriptedRandom final : public RandomSource {
  public:
    explicit ScriptedRandom(std::deque<quint32> numbers) : numbers_(std::move(numbers)) {}
    quint32 Next() override {
        if (numbers_.empty()) {
            return 0;
        }
        const quint32 next = numbers_.front();
        numbers_.pop_front();
        return next;
    }

  private:
    std::deque<quint32> numbers_;
};

// A probe that records every path it was asked about and passes only the given ones.
struct RecordingProbe {
    QStringList passing;
    QStringList asked;
    PictureProbe Function() {
        return [this](const QString& path) {
            asked.append(path);
            return passing.contains(path);
        };
    }
};

const QStringList kAbc = {u"/p/A.jpg"_s, u"/p/B.jpg"_s, u"/p/C.jpg"_s};
constexpr int kForward = static_cast<int>(ChangeSequence::Forward);
constexpr int kBackward = static_cast<int>(ChangeSequence::Backward);
constexpr int kRandom = static_cast<int>(ChangeSequence::Random);

struct TurnCase {
    const char* name;
    int sequence;
    QString lastFile;
    QStringList passing;
    QStringList expectedTries;
    int expectedIndex;
};

class InTurn : public testing::TestWithParam<TurnCase> {};

TEST_P(InTurn, TriesInOrderAndTakesTheFirstThatLoads) {
    const TurnCase& c = GetParam();
    ScriptedRandom random({1});
    RecordingProbe probe{c.passing, {}};
    EXPECT_EQ(ChooseCandidate(kAbc, {c.lastFile}, c.sequence, random, probe.Function()),
              c.expectedIndex)
        << c.name;
    EXPECT_EQ(probe.asked, c.expectedTries) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InTurn,
    testing::Values(
        TurnCase{"forward after B", kForward, kAbc[1], kAbc, {kAbc[2]}, 2},
        TurnCase{"forward, C fails", kForward, kAbc[1], {kAbc[0]}, {kAbc[2], kAbc[0]}, 0},
        // Every try fails: the index reached after the last try (C again) is used unprobed.
        TurnCase{"forward, all fail", kForward, kAbc[1], {}, {kAbc[2], kAbc[0], kAbc[1]}, 2},
        TurnCase{"forward after the end", kForward, kAbc[2], kAbc, {kAbc[0]}, 0},
        TurnCase{"forward, last absent", kForward, u"/p/gone.jpg"_s, kAbc, {kAbc[0]}, 0},
        // Paths compare as the file system does: b.jpg is another file than B.jpg.
        TurnCase{"forward, other case", kForward, u"/p/b.jpg"_s, kAbc, {kAbc[0]}, 0},
        TurnCase{"backward after B", kBackward, kAbc[1], kAbc, {kAbc[0]}, 0},
        TurnCase{"backward, all fail", kBackward, kAbc[1], {}, {kAbc[0], kAbc[2], kAbc[1]}, 0},
        TurnCase{"backward from the start", kBackward, kAbc[0], kAbc, {kAbc[2]}, 2},
        // Absent last file: a random start (the scripted 1, that is B).
        TurnCase{"backward, last absent", kBackward, u""_s, kAbc, {kAbc[1]}, 1},
        TurnCase{"no sequence chosen", -1, kAbc[1], kAbc, {kAbc[0]}, 0}));

// A picture listed twice: the sequence goes on from the position shown last, so that each entry
// comes in turn; a position that no longer holds the path falls back to the path's first entry.
const QStringList kFishSantaFish = {u"/p/fish.jpg"_s, u"/p/santa.jpg"_s, u"/p/fish.jpg"_s};

struct DuplicateCase {
    const char* name;
    int sequence;
    LastPicture last;
    int expectedIndex;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) {
    *os << c.name;
}

class Duplicates : public testing::TestWithParam<DuplicateCase> {};

TEST_P(Duplicates, GoOnFromThePositionShownLast) {
    const DuplicateCase& c = GetParam();
    ScriptedRandom random({1});
    RecordingProbe probe{kFishSantaFish, {}};
    EXPECT_EQ(ChooseCandidate(kFishSantaFish, c.last, c.sequence, random, probe.Function()),
              c.expectedIndex)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Duplicates,
    testing::Values(
        DuplicateCase{"forward after the first fish", kForward, {kFishSantaFish[0], 0}, 1},
        DuplicateCase{"forward after santa", kForward, {kFishSantaFish[1], 1}, 2},
        DuplicateCase{"forward after the second fish", kForward, {kFishSantaFish[2], 2}, 0},
        DuplicateCase{"backward after the first fish", kBackward, {kFishSantaFish[0], 0}, 2},
        DuplicateCase{"backward after the second fish", kBackward, {kFishSantaFish[2], 2}, 1},
        DuplicateCase{"backward after santa", kBackward, {kFishSantaFish[1], 1}, 0},
        // The stored position holds another path now: the path's first entry, as without one.
        DuplicateCase{"forward, position moved", kForward, {kFishSantaFish[2], 1}, 1},
        DuplicateCase{"forward, position beyond the end", kForward, {kFishSantaFish[2], 7}, 1},
        DuplicateCase{"forward, position unknown", kForward, {kFishSantaFish[2], -1}, 1},
        DuplicateCase{"backward, position moved", kBackward, {kFishSantaFish[1], 2}, 0},
        // Neither the position nor the path: the start forward, a random entry backward.
        DuplicateCase{"forward, path gone", kForward, {u"/p/gone.jpg"_s, 1}, 0},
        DuplicateCase{"backward, path gone", kBackward, {u"/p/gone.jpg"_s, 1}, 1}));

TEST(RandomSequence, SkipsTheLastFileThenProbes) {
    // Draws: 1 (B, the last file), 1 (B again), 2 (C, differs); C fails the probe; draw 0 (A).
    ScriptedRandom random({1, 1, 2, 0});
    RecordingProbe probe{{kAbc[0]}, {}};
    EXPECT_EQ(ChooseCandidate(kAbc, {kAbc[1]}, kRandom, random, probe.Function()), 0);
    EXPECT_EQ(probe.asked, (QStringList{kAbc[2], kAbc[0]}));
}

TEST(RandomSequence, ComparesTheLastFileExactly) {
    ScriptedRandom random({1});
    RecordingProbe probe{kAbc, {}};
    EXPECT_EQ(ChooseCandidate(kAbc, {u"/p/b.jpg"_s}, kRandom, random, probe.Function()), 1);
}

TEST(RandomSequence, EveryTryFailingEndsOnTheNextDrawUnprobed) {
    // 0 differs from the last file; probes of 0, 1, 2 fail, each followed by a draw; the last
    // draw (1) is used.
    ScriptedRandom random({0, 1, 2, 1});
    RecordingProbe probe{{}, {}};
    EXPECT_EQ(ChooseCandidate(kAbc, {kAbc[2]}, kRandom, random, probe.Function()), 1);
    EXPECT_EQ(probe.asked, (QStringList{kAbc[0], kAbc[1], kAbc[2]}));
}

TEST(OneCandidate, IsChosenWhateverTheSequence) {
    const QStringList one = {kAbc[0]};
    for (const int sequence : {kRandom, kForward, kBackward}) {
        ScriptedRandom random({5, 7, 9});
        RecordingProbe probe{one, {}};
        EXPECT_EQ(ChooseCandidate(one, {kAbc[0]}, sequence, random, probe.Function()), 0)
            << "sequence " << sequence;
        EXPECT_EQ(probe.asked, one) << "sequence " << sequence;
    }
}

}  // namespace
}  // namespace vorkel::schedule
