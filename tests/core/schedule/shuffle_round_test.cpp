#include "core/schedule/shuffle_round.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace vorkel::schedule {
namespace {

class SeededRandom final : public RandomSource {
  public:
    explicit SeededRandom(unsigned seed) : engine_(seed) {}
    quint32 Next() override { return static_cast<quint32>(engine_()); }

  private:
    std::mt19937 engine_;
};

QStringList Pictures(int count, const QString& prefix = QStringLiteral("/p/")) {
    QStringList pictures;
    for (int i = 0; i < count; ++i) {
        pictures << prefix + QString::number(i) + QStringLiteral(".jpg");
    }
    return pictures;
}

// Draws `times` pictures for one monitor; returns them in order.
QStringList DrawMany(ShuffleRound& round, const QStringList& candidates, int times,
                     RandomSource& random, const QString& monitor = {}) {
    QStringList shown;
    for (int i = 0; i < times; ++i) {
        const QList<int> drawn = round.Draw(candidates, {monitor}, random);
        EXPECT_EQ(drawn.size(), 1);
        shown << candidates[drawn.value(0)];
    }
    return shown;
}

qsizetype Distinct(const QStringList& pictures) {
    return QSet<QString>(pictures.begin(), pictures.end()).size();
}

TEST(ShuffleRound, ARoundShowsEveryCandidateOnceBeforeAnyComesAgain) {
    for (const int count : {1, 2, 7, 500}) {
        SCOPED_TRACE(count);
        SeededRandom random(static_cast<unsigned>(count));
        ShuffleRound round;
        const QStringList candidates = Pictures(count);
        const QStringList first = DrawMany(round, candidates, count, random);
        EXPECT_EQ(Distinct(first), count);
        // The next round again shows each once, and does not begin with the picture showing.
        const QStringList second = DrawMany(round, candidates, count, random);
        EXPECT_EQ(Distinct(second), count);
        if (count > 1) {
            EXPECT_NE(second.front(), first.back());
        }
    }
}

TEST(ShuffleRound, ARestartInTheMiddleOfARoundGoesOnWithIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("round.bin"));
    const QStringList candidates = Pictures(40);
    SeededRandom random(1);
    ShuffleRound before;
    QStringList shown = DrawMany(before, candidates, 25, random, QStringLiteral("A"));
    ASSERT_TRUE(before.Save(file).ok);
    // Beside the 40 candidates, 8 bytes for each of the 25 shown and a small header.
    EXPECT_LT(QFile(file).size(), 25 * 8 + 64);

    ShuffleRound after;
    ASSERT_TRUE(after.Load(file).ok);
    EXPECT_EQ(after.ShownInRound(QStringLiteral("A")), 25);
    shown << DrawMany(after, candidates, 15, random, QStringLiteral("A"));
    EXPECT_EQ(Distinct(shown), 40);
}

TEST(ShuffleRound, PicturesAddedJoinTheRoundAndRemovedOnesLeaveIt) {
    SeededRandom random(2);
    ShuffleRound round;
    QStringList candidates = Pictures(10);
    QStringList shown = DrawMany(round, candidates, 5, random);
    // Three added, two not yet shown removed: the round has 5 + 3 - 2 = 6 left.
    const QStringList added = Pictures(3, QStringLiteral("/new/"));
    candidates << added;
    QStringList removed;
    for (const QString& picture : Pictures(10)) {
        if (!shown.contains(picture) && removed.size() < 2) {
            removed << picture;
            candidates.removeAll(picture);
        }
    }
    const QStringList rest = DrawMany(round, candidates, 6, random);
    for (const QString& picture : added) {
        EXPECT_TRUE(rest.contains(picture)) << picture.toStdString();
    }
    for (const QString& picture : rest) {
        EXPECT_FALSE(shown.contains(picture)) << picture.toStdString();
        EXPECT_FALSE(removed.contains(picture)) << picture.toStdString();
    }
    EXPECT_EQ(Distinct(rest), 6);
}

TEST(ShuffleRound, MonitorsGoThroughTheirOwnRoundsAndNeverShareAPictureInOneChange) {
    SeededRandom random(3);
    ShuffleRound round;
    const QStringList candidates = Pictures(6);
    const QStringList monitors{QStringLiteral("A"), QStringLiteral("B")};
    QStringList onA;
    QStringList onB;
    for (int change = 0; change < 6; ++change) {
        const QList<int> drawn = round.Draw(candidates, monitors, random);
        ASSERT_EQ(drawn.size(), 2);
        EXPECT_NE(drawn[0], drawn[1]) << "change " << change;
        onA << candidates[drawn[0]];
        onB << candidates[drawn[1]];
    }
    EXPECT_EQ(Distinct(onA), 6);
    EXPECT_EQ(Distinct(onB), 6);

    // One candidate for two monitors: both show it.
    EXPECT_EQ(round.Draw({QStringLiteral("/only.jpg")}, monitors, random), (QList<int>{0, 0}));
    EXPECT_TRUE(round.Draw({}, monitors, random).isEmpty());
}

TEST(ShuffleRound, AFileThatDoesNotReadStartsANewRound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SeededRandom random(4);
    ShuffleRound saved;
    DrawMany(saved, Pictures(10), 4, random, QStringLiteral("A"));
    const QString good = dir.filePath(QStringLiteral("good.bin"));
    ASSERT_TRUE(saved.Save(good).ok);
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = goodFile.readAll();

    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"another file", QByteArray("[common parameters]\n")},
        {"cut short", bytes.left(bytes.size() - 3)},
        {"a count beyond the file", bytes.left(8) + QByteArray(4, '\xFF') + bytes.mid(12)},
        {"bytes after the end", bytes + QByteArray("x")},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        ShuffleRound round;
        EXPECT_FALSE(round.Load(path).ok);
        EXPECT_EQ(round.ShownInRound(QStringLiteral("A")), 0);
    }
    ShuffleRound missing;
    EXPECT_TRUE(missing.Load(dir.filePath(QStringLiteral("none.bin"))).ok);
    ShuffleRound folder;
    EXPECT_FALSE(folder.Load(dir.path()).ok);
}

}  // namespace
}  // namespace vorkel::schedule
