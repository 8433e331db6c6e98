#include "core/schedule/candidate_choice.h"

namespace vorkel::schedule {

namespace {

int ChooseRandom(const QStringList& candidates, const QString& lastFile, RandomSource& random,
                 const PictureProbe& probe) {
    const int n = static_cast<int>(candidates.size());
    int i = RandomBelow(random, n);
    for (int tries = 0; tries < n && candidates[i] == lastFile; ++tries) {
        i = RandomBelow(random, n);
    }
    for (int tries = 0; tries < n && !probe(candidates[i]); ++tries) {
        i = RandomBelow(random, n);
    }
    return i;
}

// Tries from `start` onwards by `step` (+1 or -1), wrapping round.
int ChooseInTurn(const QStringList& candidates, int start, int step, const PictureProbe& probe) {
    const int n = static_cast<int>(candidates.size());
    int i = start;
    for (int tries = 0; tries < n && !probe(candidates[i]); ++tries) {
        i = (i + step + n) % n;
    }
    return i;
}

}  // namespace

int PositionOf(const QStringList& candidates, const LastPicture& last) {
    if (last.position >= 0 && last.position < candidates.size() &&
        candidates[last.position] == last.path) {
        return last.position;
    }
    return static_cast<int>(candidates.indexOf(last.path));
}

int ChooseCandidate(const QStringList& candidates, const LastPicture& last, int sequenceIndex,
                    RandomSource& random, const PictureProbe& probe) {
    const int n = static_cast<int>(candidates.size());
    if (sequenceIndex == static_cast<int>(ChangeSequence::Random)) {
        return ChooseRandom(candidates, last.path, random, probe);
    }
    const int position = PositionOf(candidates, last);
    if (sequenceIndex == static_cast<int>(ChangeSequence::Forward)) {
        return ChooseInTurn(candidates, (position + 1) % n, +1, probe);
    }
    const int start = (position < 0) ? RandomBelow(random, n) : (position - 1 + n) % n;
    return ChooseInTurn(candidates, start, -1, probe);
}

}  // namespace vorkel::schedule
