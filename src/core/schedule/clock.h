#pragma once

#include <chrono>

#include <QDateTime>

namespace vorkel::schedule {

// The scheduler's view of time, so that tests control it.
class Clock {
  public:
    virtual ~Clock() = default;
    // The local date and time.
    virtual QDateTime Now() const = 0;
    // Time since the system started, time spent suspended included.
    virtual std::chrono::milliseconds SinceBoot() const = 0;
};

// The real clocks: the local time and CLOCK_BOOTTIME.
class SystemClock final : public Clock {
  public:
    QDateTime Now() const override;
    std::chrono::milliseconds SinceBoot() const override;
};

}  // namespace vorkel::schedule
