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

// The picture chosen last: its path and, when known, its position among the candidates (a picture
// listed twice stands at two positions).
struct LastPicture {
    QString path;
    int position = -1;  // not known
};

// Where the last picture stands among `candidates`: its position when that entry still holds its
// path, else the first entry equal to the path (the candidates changed since); -1 when absent.
int PositionOf(const QStringList& candidates, const LastPicture& last);

// Chooses the index of the next picture among `candidates` (not empty) after `last`:
//  - Random: random draws, up to n of them, until one differs from the last file (exact
//    comparison); then up to n tries, each drawn anew, until one passes the probe.
//  - Forward: from the entry after the last picture's position (PositionOf; the start when it is
//    absent), up to n tries onwards, wrapping round, until one passes the probe.
//  - Backward (any other sequence index): from the entry before it (a random one when it is
//    absent), up to n tries backwards, wrapping round.
// When every try fails, the index reached after the last try is returned unprobed.
// Paths compare case-sensitively, as the file system does.
int ChooseCandidate(const QStringList& candidates, const LastPicture& last, int sequenceIndex,
                    RandomSource& random, const PictureProbe& probe);

}  // namespace vorkel::schedule
