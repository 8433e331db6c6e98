#include "core/schedule/clock.h"

#include <time.h>

namespace vorkel::schedule {

QDateTime SystemClock::Now() const {
    return QDateTime::currentDateTime();
}

std::chrono::milliseconds SystemClock::SinceBoot() const {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return std::chrono::milliseconds{0};
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::seconds{now.tv_sec} + std::chrono::nanoseconds{now.tv_nsec});
}

}  // namespace vorkel::schedule
