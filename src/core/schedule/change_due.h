#pragma once

#include <chrono>
#include <optional>

#include <QDateTime>

namespace vorkel::schedule {

// The items of "Change Wallpaper Every:", by item index (the settings key "ChangeEvery").
enum class ChangePeriod : int {
    Day = 0,
    Week = 1,
    SystemStart = 2,
    FiveMinutes = 3,
    TenMinutes = 4,
    FifteenMinutes = 5,
    ThirtyMinutes = 6,
    Hour = 7,
    FourHours = 8,
    Never = 9,
};

// The change timer's interval, and half of it in whole seconds: a period counts as passed when it
// is at most this much away, so the first tick at or after that point makes the change.
inline constexpr std::chrono::milliseconds kChangeTimerInterval{5000};
inline constexpr std::chrono::seconds kHalfTick{
    std::chrono::duration_cast<std::chrono::seconds>(kChangeTimerInterval).count() / 2};

// Whether a change is due at `now` for the period with item index `periodIndex`, after the last
// change at `lastChange` (local times), with the system started `sinceBoot` ago.
//  - "Day" / "Week": the calendar date of now is at least 1 / 7 days after that of the last change.
//  - "System start": the system was started after the last change.
//  - minute and hour periods: the real time since the last change, in whole seconds, plus the
//    half tick reaches the period (so "5 minutes" is due once 298 s have passed).
//  - a last change after now (the clock was set back): due, whatever the period.
//  - "Never", or an index outside the list: never due.
bool IsChangeDue(int periodIndex, const QDateTime& lastChange, const QDateTime& now,
                 std::chrono::milliseconds sinceBoot);

// When the change after one at `lastChange` falls due by IsChangeDue, as seen at `now` (local
// time): the first whole second at which it is due, or `now` when it is due already. None for
// "Never", an index outside the list, and "System start" before it is due (the next start of
// the system cannot be known). The timer makes the change at its first tick from then on.
std::optional<QDateTime> NextChangeTime(int periodIndex, const QDateTime& lastChange,
                                        const QDateTime& now, std::chrono::milliseconds sinceBoot);

// How long the next try waits after `failuresInARow` failed changes (1 or more) under the period
// with item index `periodIndex`: one timer tick, twice as long after each further failure, never
// longer than the period ("System start", which has no length, waits at most an hour).
std::chrono::milliseconds RetryPause(int failuresInARow, int periodIndex);

}  // namespace vorkel::schedule
