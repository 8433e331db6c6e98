#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "core/schedule/random_source.h"

namespace vorkel::schedule {

// The items of "Sequence:", by item index (the settings key "ChangeSeq").
enum class ChangeSequence : int { Random = 0, Forward = 1, Backward = 2 };

// The validity probe: whether a picture file exists and loads.
using PictureProbe = std::function<bool(const QString& path)>;

// Chooses the index of the next picture among `candidates` (not empty) after `lastFile`:
//  - Random: random draws, up to n of them, until one differs from the last file (exact
//    comparison); then up to n tries, each drawn anew, until one passes the probe.
//  - Forward: from the entry after the last file (the first entry equal to it; the start when it
//    is absent), up to n tries onwards, wrapping round, until one passes the probe.
//  - Backward (any other sequence index): from the entry before the last file (a random one when
//    it is absent), up to n tries backwards, wrapping round.
// When every try fails, the index reached after the last try is returned unprobed.
// Paths compare case-sensitively, as the file system does.
int ChooseCandidate(const QStringList& candidates, const QString& lastFile, int sequenceIndex,
                    RandomSource& random, const PictureProbe& probe);

}  // namespace vorkel::schedule
