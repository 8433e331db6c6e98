#include "core/schedule/change_due.h"

#include <gtest/gtest.h>

namespace vorkel::schedule {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::seconds;

QDateTime At(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

constexpr int kDay = static_cast<int>(ChangePeriod::Day);
constexpr int kWeek = static_cast<int>(ChangePeriod::Week);
constexpr int kSystemStart = static_cast<int>(ChangePeriod::SystemStart);
constexpr int kHour = static_cast<int>(ChangePeriod::Hour);
constexpr int kFourHours = static_cast<int>(ChangePeriod::FourHours);
constexpr int kNever = static_cast<int>(ChangePeriod::Never);

// A boot long ago, so that "System start" plays no part unless a case sets it.
constexpr milliseconds kLongUptime = hours(24 * 400);

struct ElapsedCase {
    int period;
    qint64 secondsAfter;
    bool due;
};

class ElapsedPeriods : public testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedPeriods, DueOnceThePeriodLessTheHalfTickHasPassed) {
    const ElapsedCase c = GetParam();
    const QDateTime last = At(2004, 9, 14, 10, 0, 0);
    EXPECT_EQ(IsChangeDue(c.period, last, last.addSecs(c.secondsAfter), kLongUptime), c.due)
        << "period " << c.period << " after " << c.secondsAfter << " s";
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, ElapsedPeriods,
    testing::Values(ElapsedCase{3, 297, false}, ElapsedCase{3, 298, true},
                    ElapsedCase{4, 597, false}, ElapsedCase{4, 598, true},
                    ElapsedCase{5, 897, false}, ElapsedCase{5, 898, true},
                    ElapsedCase{6, 1797, false}, ElapsedCase{6, 1798, true},
                    ElapsedCase{kHour, 3597, false}, ElapsedCase{kHour, 3598, true},
                    ElapsedCase{kFourHours, 14397, false}, ElapsedCase{kFourHours, 14398, true},
                    // A pause of 18 h 12 min 16 s is simply more than an hour.
                    ElapsedCase{kHour, 65536, true}, ElapsedCase{3, 0, false}));

struct CalendarCase {
    const char* name;
    int period;
    QDateTime last;
    QDateTime now;
    bool due;
};

class CalendarPeriods : public testing::TestWithParam<CalendarCase> {};

TEST_P(CalendarPeriods, FollowTheCalendarDate) {
    const CalendarCase& c = GetParam();
    EXPECT_EQ(IsChangeDue(c.period, c.last, c.now, kLongUptime), c.due) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarPeriods,
    testing::Values(CalendarCase{"day before midnight", kDay, At(2004, 2, 28, 23, 59, 0),
                                 At(2004, 2, 28, 23, 59, 59), false},
                    CalendarCase{"day after midnight", kDay, At(2004, 2, 28, 23, 59, 0),
                                 At(2004, 2, 29, 0, 0, 3), true},
                    CalendarCase{"day, same date", kDay, At(2004, 2, 29, 0, 0, 0),
                                 At(2004, 2, 29, 23, 59, 59), false},
                    CalendarCase{"week on the sixth day", kWeek, At(2004, 2, 28, 23, 59, 0),
                                 At(2004, 3, 5, 23, 59, 59), false},
                    CalendarCase{"week on the seventh day", kWeek, At(2004, 2, 28, 23, 59, 0),
                                 At(2004, 3, 6, 0, 0, 1), true},
                    // Two real minutes across the end of a 30-day month are two minutes.
                    CalendarCase{"four hours across 30 April", kFourHours,
                                 At(2004, 4, 30, 23, 59, 0), At(2004, 5, 1, 0, 1, 0), false},
                    CalendarCase{"day across 30 April", kDay, At(2004, 4, 30, 23, 59, 0),
                                 At(2004, 5, 1, 0, 1, 0), true}));

TEST(SystemStart, DueWhenTheSystemStartedAfterTheLastChange) {
    const QDateTime now = At(2004, 9, 14, 10, 0, 0);
    // Started 10 minutes ago; the last change was 20 or 5 minutes ago.
    EXPECT_TRUE(IsChangeDue(kSystemStart, now.addSecs(-1200), now, std::chrono::minutes(10)));
    EXPECT_FALSE(IsChangeDue(kSystemStart, now.addSecs(-300), now, std::chrono::minutes(10)));
}

TEST(SystemStart, LongUptimeEarlyInJanuaryIsNotAStart) {
    // Running since 3 December, last change on 31 December, ticks on 2 January.
    const QDateTime last = At(2004, 12, 31, 12, 0, 0);
    const QDateTime now = At(2005, 1, 2, 9, 0, 0);
    const milliseconds uptime = seconds(At(2004, 12, 3, 9, 0, 0).secsTo(now));
    EXPECT_FALSE(IsChangeDue(kSystemStart, last, now, uptime));
    EXPECT_FALSE(IsChangeDue(kSystemStart, last, now.addSecs(5), uptime + seconds(5)));
}

TEST(NoStoredTime, EveryPeriodButNeverIsDue) {
    const QDateTime none = At(1899, 12, 30, 0, 0, 0);
    const QDateTime now = At(2004, 9, 14, 10, 0, 0);
    for (int period = kDay; period < kNever; ++period) {
        EXPECT_TRUE(IsChangeDue(period, none, now, hours(1))) << "period " << period;
    }
    EXPECT_FALSE(IsChangeDue(kNever, none, now, hours(1)));
}

TEST(ClockSetBack, ALastChangeInTheFutureMakesEveryPeriodDue) {
    const QDateTime now = At(2004, 9, 14, 10, 0, 0);
    const QDateTime future = now.addSecs(3600);
    for (int period = kDay; period < kNever; ++period) {
        EXPECT_TRUE(IsChangeDue(period, future, now, kLongUptime)) << "period " << period;
    }
    EXPECT_FALSE(IsChangeDue(kNever, future, now, kLongUptime));
}

TEST(PeriodIndex, OutsideTheListIsNeverDue) {
    const QDateTime none = At(1899, 12, 30, 0, 0, 0);
    const QDateTime now = At(2004, 9, 14, 10, 0, 0);
    for (const int index : {-1, 10, 77}) {
        EXPECT_FALSE(IsChangeDue(index, none, now, hours(1))) << "index " << index;
    }
}

// The pause before the next try after failed changes: one tick first, doubling, held to the period.
TEST(RetryPause, DoublesFromOneTickUpToThePeriod) {
    using std::chrono::hours;
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    const struct {
        int failures;
        ChangePeriod period;
        milliseconds pause;
    } cases[] = {
        {1, ChangePeriod::Day, seconds(5)},          {2, ChangePeriod::Day, seconds(10)},
        {15, ChangePeriod::Day, seconds(5 << 14)},   {16, ChangePeriod::Day, hours(24)},
        {1000, ChangePeriod::Week, hours(24 * 7)},   {7, ChangePeriod::FiveMinutes, seconds(300)},
        {1000, ChangePeriod::SystemStart, hours(1)}, {1000, ChangePeriod::FourHours, hours(4)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RetryPause(c.failures, static_cast<int>(c.period)), c.pause)
            << c.failures << " failures, period " << static_cast<int>(c.period);
    }
}

// The next change time is the first second at which the due test says yes: one second before it
// the change is not due yet. Checked against IsChangeDue itself for every period with a length.
TEST(NextChangeTime, IsTheFirstSecondTheChangeIsDue) {
    const QDateTime last = At(2026, 12, 13, 21, 5, 30);
    const QDateTime now = last.addSecs(10);
    for (const int period : {kDay, kWeek, 3, 4, 5, 6, kHour, kFourHours}) {
        const std::optional<QDateTime> next = NextChangeTime(period, last, now, kLongUptime);
        ASSERT_TRUE(next.has_value()) << "period " << period;
        EXPECT_TRUE(IsChangeDue(period, last, *next, kLongUptime)) << "period " << period;
        EXPECT_FALSE(IsChangeDue(period, last, next->addSecs(-1), kLongUptime))
            << "period " << period;
    }
    EXPECT_EQ(NextChangeTime(kDay, last, now, kLongUptime), At(2026, 12, 14, 0, 0, 0));
    EXPECT_EQ(NextChangeTime(kHour, last, now, kLongUptime), last.addSecs(3600 - 2));
}

TEST(NextChangeTime, NowWhenDueAndNoneWithoutATimeToKnow) {
    const QDateTime last = At(2026, 12, 13, 8, 0, 0);
    const QDateTime now = At(2026, 12, 14, 9, 0, 0);
    EXPECT_EQ(NextChangeTime(kDay, last, now, kLongUptime), now);
    EXPECT_EQ(NextChangeTime(kNever, last, now, kLongUptime), std::nullopt);
    EXPECT_EQ(NextChangeTime(-1, last, now, kLongUptime), std::nullopt);
    EXPECT_EQ(NextChangeTime(42, last, now, kLongUptime), std::nullopt);
    // Booted after the last change: due now; booted before it: not before the next start.
    EXPECT_EQ(NextChangeTime(kSystemStart, last, now, hours(1)), now);
    EXPECT_EQ(NextChangeTime(kSystemStart, last, now, hours(48)), std::nullopt);
}

}  // namespace
}  // namespace vorkel::schedule
