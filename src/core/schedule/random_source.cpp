#include "core/schedule/random_source.h"

namespace vorkel::schedule {

SystemRandom::SystemRandom() : engine_(std::random_device{}()) {}

quint32 SystemRandom::Next() {
    return static_cast<quint32>(engine_());
}

int RandomBelow(RandomSource& random, int n) {
    return static_cast<int>(random.Next() % static_cast<quint32>(n));
}

}  // namespace vorkel::schedule
