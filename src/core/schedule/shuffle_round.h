#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/common/io_result.h"
#include "core/schedule/random_source.h"

namespace vorkel::schedule {

// The key a candidate is remembered by in a round: 64 bits of its path (FNV-1a over its UTF-16
// text). Two paths sharing a key is a chance of about one in 10^13 at a million pictures; it
// would only let one of them wait for the next round.
quint64 CandidateKey(const QString& path);

// A fair shuffle: each monitor goes through every candidate once before any comes again (a round),
// across restarts when the round is saved and loaded. The candidates are given anew at each draw,
// so pictures added during a round join it and removed ones leave it. A round remembers only the
// keys of the candidates its monitor has shown: 8 bytes a candidate and monitor, in memory and in
// its file.
class ShuffleRound {
  public:
    // Draws one candidate for each of `monitors` (names, in order; an empty name is the whole
    // desktop) from `candidates`: one its monitor has not shown in this round and, while the round
    // has enough left, none another monitor takes in this draw. A monitor that has shown every
    // candidate starts a new round, in which the picture it shows now comes last when there are
    // others. Pictures in `avoid` (shown on other monitors now) are left out as those another
    // monitor takes. Returns an index into `candidates` for each monitor; empty when there are
    // none.
    QList<int> Draw(const QStringList& candidates, const QStringList& monitors,
                    RandomSource& random, const QStringList& avoid = {});

    // How many candidates `monitor` has shown in this round (removed ones counted until the round
    // is next looked at whole).
    qsizetype ShownInRound(const QString& monitor) const;

    // The round's file: "VRND" and a version, then per monitor its name and the keys shown, in
    // binary (little-endian). Written atomically.
    [[nodiscard]] IoResult Save(const QString& path) const;
    // Reads a round saved by Save. A missing file is a fresh round; a file that does not read is a
    // fresh round too (the round is no record of the user's: losing it only lets pictures come
    // again sooner), with the reason in the result.
    IoResult Load(const QString& path);

  private:
    // One draw for `monitor` avoiding `taken` (the keys other monitors took in this draw) while
    // it can; `showing` is the key of what the monitor shows now.
    int DrawOne(const QStringList& candidates, QSet<quint64>& shown, const QSet<quint64>& taken,
                quint64 showing, RandomSource& random);

    QHash<QString, QSet<quint64>> shown_;  // per monitor: the keys shown in its round
    QHash<QString, quint64> showing_;      // per monitor: the key drawn last
};

}  // namespace vorkel::schedule
