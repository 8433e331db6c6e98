#include "core/schedule/change_due.h"

#include <algorithm>
#include <iterator>

namespace vorkel::schedule {

namespace {

// Whole seconds since the epoch, rounded down (also before 1970).
qint64 FloorSeconds(qint64 msecs) {
    const qint64 seconds = msecs / 1000;
    return (msecs % 1000 < 0) ? seconds - 1 : seconds;
}

bool MinutesPassed(qint64 elapsedSeconds, qint64 minutes) {
    return elapsedSeconds + kHalfTick.count() >= minutes * 60;
}

// Calendar days from the local date of `from` to that of `to`.
qint64 CalendarDays(const QDateTime& from, const QDateTime& to) {
    return from.toLocalTime().date().daysTo(to.toLocalTime().date());
}

// The length in minutes of the periods that have one; none for the calendar ones, "System start"
// and "Never".
std::optional<qint64> PeriodMinutes(ChangePeriod period) {
    switch (period) {
        case ChangePeriod::FiveMinutes:
            return 5;
        case ChangePeriod::TenMinutes:
            return 10;
        case ChangePeriod::FifteenMinutes:
            return 15;
        case ChangePeriod::ThirtyMinutes:
            return 30;
        case ChangePeriod::Hour:
            return 60;
        case ChangePeriod::FourHours:
            return 4 * 60;
        case ChangePeriod::Day:
        case ChangePeriod::Week:
        case ChangePeriod::SystemStart:
        case ChangePeriod::Never:
            break;
    }
    return std::nullopt;
}

}  // namespace

bool IsChangeDue(int periodIndex, const QDateTime& lastChange, const QDateTime& now,
                 std::chrono::milliseconds sinceBoot) {
    if (periodIndex < static_cast<int>(ChangePeriod::Day) ||
        periodIndex >= static_cast<int>(ChangePeriod::Never)) {
        return false;
    }
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const qint64 lastMs = lastChange.toMSecsSinceEpoch();
    if (lastMs > nowMs) {
        return true;
    }
    const auto period = static_cast<ChangePeriod>(periodIndex);
    if (const std::optional<qint64> minutes = PeriodMinutes(period)) {
        return MinutesPassed(FloorSeconds(nowMs) - FloorSeconds(lastMs), *minutes);
    }
    switch (period) {
        case ChangePeriod::Day:
            return CalendarDays(lastChange, now) > 0;
        case ChangePeriod::Week:
            return CalendarDays(lastChange, now) > 6;
        case ChangePeriod::SystemStart:
            return FloorSeconds(nowMs - sinceBoot.count()) > FloorSeconds(lastMs);
        default:
            return false;
    }
}

std::optional<QDateTime> NextChangeTime(int periodIndex, const QDateTime& lastChange,
                                        const QDateTime& now, std::chrono::milliseconds sinceBoot) {
    if (periodIndex < static_cast<int>(ChangePeriod::Day) ||
        periodIndex >= static_cast<int>(ChangePeriod::Never)) {
        return std::nullopt;
    }
    if (IsChangeDue(periodIndex, lastChange, now, sinceBoot)) {
        return now;
    }
    const auto period = static_cast<ChangePeriod>(periodIndex);
    if (const std::optional<qint64> minutes = PeriodMinutes(period)) {
        const qint64 dueSecond =
            FloorSeconds(lastChange.toMSecsSinceEpoch()) + *minutes * 60 - kHalfTick.count();
        return QDateTime::fromSecsSinceEpoch(dueSecond).toLocalTime();
    }
    const QDate lastDate = lastChange.toLocalTime().date();
    switch (period) {
        case ChangePeriod::Day:
            return QDateTime(lastDate.addDays(1), QTime(0, 0));
        case ChangePeriod::Week:
            return QDateTime(lastDate.addDays(7), QTime(0, 0));
        default:
            return std::nullopt;  // "System start": the next start cannot be known
    }
}

std::chrono::milliseconds RetryPause(int failuresInARow, int periodIndex) {
    using std::chrono::hours;
    using std::chrono::minutes;
    // The longest pause under each period, by item index; "System start" has no length of its
    // own, and "Never" never tries.
    static constexpr std::chrono::milliseconds kLongest[] = {
        hours(24),   hours(24 * 7), hours(1), minutes(5), minutes(10),
        minutes(15), minutes(30),   hours(1), hours(4),   hours(1)};
    const bool listed = periodIndex >= 0 && periodIndex < static_cast<int>(std::size(kLongest));
    const std::chrono::milliseconds longest =
        listed ? kLongest[static_cast<std::size_t>(periodIndex)] : hours(1);
    std::chrono::milliseconds pause = kChangeTimerInterval;
    for (int i = 1; i < failuresInARow && pause < longest; ++i) {
        pause *= 2;
    }
    return std::min(pause, longest);
}

}  // namespace vorkel::schedule
