#pragma once

#include <chrono>

namespace vorkel::imaging {

// A deadline in the processor time of the calling thread (CLOCK_THREAD_CPUTIME_ID). Time the
// thread spends waiting for a processor does not count, so a busy machine never makes a valid
// picture fail; only a file that makes the decoder itself work this long does. A decode checks
// it from the thread that made it.
class CpuDeadline {
  public:
    // The deadline `budget` of processor time from now.
    static CpuDeadline After(std::chrono::nanoseconds budget);
    bool passed() const;

  private:
    std::chrono::nanoseconds at_{0};
};

}  // namespace vorkel::imaging
