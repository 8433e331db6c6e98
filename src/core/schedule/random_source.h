#pragma once

#include <random>

#include <QtGlobal>

namespace vorkel::schedule {

// The pseudo-random numbers of the "Random" sequence: non-negative integers.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual quint32 Next() = 0;
};

// A Mersenne Twister seeded once, when it is made.
class SystemRandom final : public RandomSource {
  public:
    SystemRandom();
    quint32 Next() override;

  private:
    std::mt19937 engine_;
};

// random(n): the next number modulo n; n must be positive.
int RandomBelow(RandomSource& random, int n);

}  // namespace vorkel::schedule
