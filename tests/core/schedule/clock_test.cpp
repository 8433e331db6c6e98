#include "core/schedule/clock.h"

#include <chrono>

#include <gtest/gtest.h>

namespace vorkel::schedule {
namespace {

TEST(SystemClock, TellsTheLocalTimeAndTheTimeSinceBoot) {
    const SystemClock clock;
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = clock.Now();
    EXPECT_LE(before.msecsTo(now), 1000);
    EXPECT_GE(before.msecsTo(now), 0);
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
    // Counted from the boot, suspend included: never less than the monotonic clock, which
    // also starts at the boot but stops while the system sleeps.
    const auto monotonic = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    const std::chrono::milliseconds sinceBoot = clock.SinceBoot();
    EXPECT_GT(sinceBoot.count(), 0);
    EXPECT_GE(sinceBoot + std::chrono::seconds(1), monotonic);
}

}  // namespace
}  // namespace vorkel::schedule
