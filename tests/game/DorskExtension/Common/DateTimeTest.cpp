/*
 * Pins down DateTime, a count of ticks since the start of year 1 together with a kind:
 * unspecified, local or UTC. The tests go from calendar fields to ticks and back, then through
 * clamping, zone conversion, comparison, arithmetic and text. Those that depend on a zone hold a
 * ScopedTimeZone while they convert, because a local value gets its meaning from the zone in force
 * at that moment. Where the stored value itself matters they compare ticks and kind, since ==
 * compares instants.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/DorskExtension/Common/DateTime.h"
#include "support/HeadlessWorld.h"
#include "support/ScopedTimeZone.h"

namespace {

using engine::LogLevel;
using tavrin::test::LogCapture;
using tavrin::test::ScopedTimeZone;

// POSIX rules rather than zone names, so the tests do not depend on tzdata being installed.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
// POSIX offsets count what must be added to local time to reach UTC, so a minus sign means east of
// Greenwich: this is UTC+5:30, while EST5 above is UTC-5.
constexpr const char* kKolkata = "IST-5:30";

constexpr std::int64_t kHour = 3600 * DateTime::kTicksPerSecond;

TEST(DateTime, CalendarFieldsMatchKnownTickCounts)
{
    struct Case {
        int year, month, day, hour, minute, second;
        std::int64_t ticks;
    };
    // The ticks can be checked by hand: the two rows for 1900 differ by 50'976'000'000'000, which
    // at 864'000'000'000 ticks a day is 59 days, or 31 + 28. The last row is the start of the
    // final second, 9'999'999 ticks before the end of the range.
    const std::vector<Case> cases{
        {1, 1, 1, 0, 0, 0, 0},
        {1900, 1, 1, 0, 0, 0, 599'266'080'000'000'000},
        {1900, 3, 1, 0, 0, 0, 599'317'056'000'000'000},  // 1900 has no 29 February
        {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000},
        {2000, 1, 1, 0, 0, 0, 630'822'816'000'000'000},
        {2000, 2, 29, 12, 30, 15, 630'874'242'150'000'000},
        {9999, 12, 31, 23, 59, 59, DateTime::kMaxTicks - 9'999'999},
    };
    for (const Case& c : cases) {
        const DateTime time(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(time.Ticks(), c.ticks) << c.year << "-" << c.month << "-" << c.day;
        const DateTime back(c.ticks + 1234);  // a fraction of a second changes no field
        EXPECT_EQ(back.Year(), c.year);
        EXPECT_EQ(back.Month(), c.month);
        EXPECT_EQ(back.Day(), c.day);
        EXPECT_EQ(back.Hour(), c.hour);
        EXPECT_EQ(back.Minute(), c.minute);
        EXPECT_EQ(back.Second(), c.second);
        EXPECT_EQ(time.Kind(), DateTimeKind::Unspecified);
    }
}

// Walks every day of the range: each must follow the previous one as a calendar does.
TEST(DateTime, EveryDayFollowsThePreviousOne)
{
    // The calendar as counted by the test itself. It stands at day 0, 1 January of year 1, so the
    // loop begins with day 1.
    int year = 1, month = 1, day = 1, leapDays = 0;
    // kMaxTicks is the last valid tick, so one more gives the length of the range, which is a
    // whole number of days: 9999 * 365 + 2424 = 3'652'059.
    const std::int64_t days = (DateTime::kMaxTicks + 1) / DateTime::kTicksPerDay;
    for (std::int64_t n = 1; n < days; ++n) {
        const DateTime time(n * DateTime::kTicksPerDay);
        if (time.Day() == day + 1 && time.Month() == month && time.Year() == year) {
            ++day;
        } else if (time.Day() == 1 && time.Month() == month + 1 && time.Year() == year) {
            // A month may not end before its 28th day.
            ASSERT_GE(day, 28) << year << "-" << month;
            month += 1;
            day = 1;
        } else {
            // Whatever is neither the next day nor the next month must be a new year, and that may
            // come only after 31 December.
            ASSERT_TRUE(time.Day() == 1 && time.Month() == 1 && time.Year() == year + 1 && month == 12 &&
                        day == 31)
                << "day " << n << " is " << time;
            ++year;
            month = day = 1;
        }
        // Adds 1 on each 29 February.
        leapDays += month == 2 && day == 29;
        // The reverse direction, from fields to ticks. ASSERT ends the walk at the first mismatch,
        // as later days would be compared with a calendar already out of step.
        ASSERT_EQ(DateTime(year, month, day).Ticks(), n * DateTime::kTicksPerDay);
    }
    EXPECT_EQ(year, 9999);
    // Leap years from 1 to 9999: 2499 divisible by 4, less 99 centuries, plus the 24 divisible by
    // 400.
    EXPECT_EQ(leapDays, 2424);
}

TEST(DateTime, InvalidFieldsAreClampedWithAWarning)
{
    LogCapture warnings;
    EXPECT_EQ(DateTime(2023, 2, 30), DateTime(2023, 2, 28));
    EXPECT_EQ(DateTime(2024, 2, 30), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 13, 1), DateTime(2024, 12, 1));
    EXPECT_EQ(DateTime(0, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(2024, 1, 1, 24, 60, 60), DateTime(2024, 1, 1, 23, 59, 59));
    // One warning for each bad construction, not for each bad field: 24:60:60 has three of them
    // and warns once.
    EXPECT_EQ(warnings.Count(LogLevel::Warning), 5u);
    // The constructor from ticks clamps too. It is tried after the count, so nothing is said here
    // about warnings.
    EXPECT_EQ(DateTime(-5).Ticks(), 0);
    EXPECT_EQ(DateTime(DateTime::kMaxTicks + 5).Ticks(), DateTime::kMaxTicks);
}

TEST(DateTime, LocalAndUniversalTimeConvertWithTheZone)
{
    struct Case {
        const char* zone;
        DateTime local;
        DateTime utc;
    };
    using K = DateTimeKind;
    // Dates before 1970 are in winter: glibc applies a POSIX rule's summer time from 1970 on only.
    const std::vector<Case> cases{
        {kBerlin, DateTime(2024, 1, 15, 12, 0, 0, K::Local), DateTime(2024, 1, 15, 11, 0, 0, K::Utc)},
        {kBerlin, DateTime(2024, 7, 1, 12, 0, 0, K::Local), DateTime(2024, 7, 1, 10, 0, 0, K::Utc)},
        {kBerlin, DateTime(1950, 1, 15, 12, 0, 0, K::Local), DateTime(1950, 1, 15, 11, 0, 0, K::Utc)},
        {kBerlin, DateTime(2024, 1, 1, 0, 30, 0, K::Local), DateTime(2023, 12, 31, 23, 30, 0, K::Utc)},
        {kNewYork, DateTime(2024, 1, 15, 12, 0, 0, K::Local), DateTime(2024, 1, 15, 17, 0, 0, K::Utc)},
        {kNewYork, DateTime(2024, 7, 1, 12, 0, 0, K::Local), DateTime(2024, 7, 1, 16, 0, 0, K::Utc)},
        {kNewYork, DateTime(1969, 12, 20, 20, 17, 40, K::Local), DateTime(1969, 12, 21, 1, 17, 40, K::Utc)},
        {kNewYork, DateTime(9999, 12, 31, 20, 0, 0, K::Local), DateTime(DateTime::kMaxTicks, K::Utc)},
        {kKolkata, DateTime(2024, 6, 1, 0, 0, 0, K::Local), DateTime(2024, 5, 31, 18, 30, 0, K::Utc)},
    };
    for (const Case& c : cases) {
        // Lasts for one row; the next row puts its own zone in place.
        ScopedTimeZone zone(c.zone);
        SCOPED_TRACE(std::string(c.zone) + " " + c.local.ToIsoString());
        const DateTime utc = c.local.ToUniversalTime();
        EXPECT_EQ(utc.Ticks(), c.utc.Ticks()) << utc;
        EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
        // 20:00 in New York on the last day is 01:00 UTC in year 10000, which does not exist.
        // Leaving here also skips the sub-second check, which would need ticks past the maximum.
        if (c.utc.Ticks() == DateTime::kMaxTicks) continue;  // clamped: no way back
        const DateTime local = utc.ToLocalTime();
        EXPECT_EQ(local.Ticks(), c.local.Ticks()) << local;
        EXPECT_EQ(local.Kind(), DateTimeKind::Local);
        // A sub-second part rides along unchanged.
        EXPECT_EQ((c.local + TimeSpan(1234)).ToUniversalTime().Ticks(), c.utc.Ticks() + 1234);
    }
}

TEST(DateTime, UnspecifiedConvertsAsLocalOneWayAndAsUtcTheOther)
{
    ScopedTimeZone zone(kBerlin);
    // No kind is given. Read as Berlin winter time, noon is 11:00 UTC; read as UTC, it is 13:00 in
    // Berlin.
    const DateTime noon(2024, 1, 15, 12, 0, 0);
    EXPECT_EQ(noon.ToUniversalTime().Ticks(), DateTime(2024, 1, 15, 11, 0, 0).Ticks());
    EXPECT_EQ(noon.ToLocalTime().Ticks(), DateTime(2024, 1, 15, 13, 0, 0).Ticks());
}

TEST(DateTime, ElapsedTimeBetweenLocalValuesIsRealTimeAcrossClockChanges)
{
    // Subtraction has to go through UTC: the clock shows 2 hours between the spring times but 1
    // passes, and 4 hours between the autumn times but 5 pass.
    ScopedTimeZone zone(kBerlin);
    using K = DateTimeKind;
    // Spring forward: 02:00 to 03:00 does not exist.
    EXPECT_EQ(DateTime(2024, 3, 31, 3, 30, 0, K::Local) - DateTime(2024, 3, 31, 1, 30, 0, K::Local),
              TimeSpan(kHour));
    // Fall back: 02:00 to 03:00 happens twice.
    EXPECT_EQ(DateTime(2024, 10, 27, 4, 0, 0, K::Local) - DateTime(2024, 10, 27, 0, 0, 0, K::Local),
              TimeSpan(5 * kHour));
    // A skipped wall time still maps next to the gap.
    const DateTime skipped = DateTime(2024, 3, 31, 2, 30, 0, K::Local).ToUniversalTime();
    // With the summer offset 02:30 becomes 00:30 UTC, with the winter offset 01:30 UTC. The bounds
    // allow either reading.
    EXPECT_GE(skipped, DateTime(2024, 3, 31, 0, 30, 0, K::Utc));
    EXPECT_LE(skipped, DateTime(2024, 3, 31, 1, 30, 0, K::Utc));
}

TEST(DateTime, ComparisonUsesTheInstant)
{
    ScopedTimeZone zone(kBerlin);
    using K = DateTimeKind;
    // Noon in Berlin in winter is 11:00 UTC, so this equals a UTC value whose ticks are an hour
    // lower.
    const DateTime local(2024, 1, 15, 12, 0, 0, K::Local);
    EXPECT_EQ(local, DateTime(2024, 1, 15, 11, 0, 0, K::Utc));
    EXPECT_LT(local, DateTime(2024, 1, 15, 11, 0, 1, K::Utc));
    EXPECT_GT(local, DateTime(2024, 1, 15, 11, 59, 59, K::Local));
    EXPECT_EQ(local - DateTime(2024, 1, 15, 10, 0, 0, K::Utc), TimeSpan(kHour));
    EXPECT_LT(DateTime(), local);
}

TEST(DateTime, NowIsLocalAndAgreesWithUtcNow)
{
    ScopedTimeZone zone(kNewYork);
    // Read before the local time, so that the difference below is not negative.
    const DateTime utc = DateTime::UtcNow();
    const DateTime local = DateTime::Now();
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    const double apart = std::chrono::duration<double>(local - utc).count();
    EXPECT_GE(apart, 0.0);
    EXPECT_LT(apart, 1.0);
    // Raw ticks, unlike operator-, ignore the kind and so show the zone's offset: -5 hours in
    // winter, -4 in summer. Both are accepted because the test runs on any date.
    const auto wallOffsetHours =
        static_cast<double>(local.Ticks() - utc.Ticks()) / static_cast<double>(kHour);
    EXPECT_TRUE(std::abs(wallOffsetHours + 5) < 0.01 || std::abs(wallOffsetHours + 4) < 0.01)
        << wallOffsetHours;
    const std::time_t unixNow = std::time(nullptr);
    EXPECT_NEAR(static_cast<double>((utc.Ticks() - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond),
                static_cast<double>(unixNow), 2.0);
}

TEST(DateTime, AddingTimeRoundsToTicksAndClampsAtTheEnds)
{
    const DateTime start(2024, 2, 28, 23, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(start.AddSeconds(3600), DateTime(2024, 2, 29, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(start.AddSeconds(1.5).Ticks(), start.Ticks() + 15'000'000);
    // 1e-7 seconds is exactly one tick.
    EXPECT_EQ(start.AddSeconds(-1e-7).Ticks(), start.Ticks() - 1);
    // Far more ticks than a 64-bit integer can hold, so the result must stop at the end of the
    // range and not wrap round.
    EXPECT_EQ(start.AddSeconds(1e300).Ticks(), DateTime::kMaxTicks);
    EXPECT_EQ(start.AddSeconds(-1e300).Ticks(), 0);
    EXPECT_EQ(start.AddSeconds(1.5).Kind(), DateTimeKind::Utc);
    EXPECT_EQ((start - TimeSpan(std::chrono::hours(24))).Day(), 27);
    EXPECT_EQ((DateTime(DateTime::kMaxTicks) + TimeSpan(std::numeric_limits<std::int64_t>::max())).Ticks(),
              DateTime::kMaxTicks);
    // Capturing starts only now, so the count covers the NaN call alone. That call leaves the time
    // as it was.
    LogCapture warnings;
    EXPECT_EQ(start.AddSeconds(std::nan("")), start);
    EXPECT_EQ(warnings.Count(LogLevel::Warning), 1u);
}

TEST(DateTime, IsoTextShowsFractionAndUtc)
{
    EXPECT_EQ(DateTime(2024, 3, 1, 0, 1, 2).ToIsoString(), "2024-03-01T00:01:02");
    EXPECT_EQ(DateTime(1, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToIsoString(), "0001-01-01T00:00:00Z");
    // The fraction has seven digits because a tick is a ten-millionth of a second; with no
    // fraction, the point is left out as well.
    EXPECT_EQ((DateTime(2024, 3, 1) + TimeSpan(5)).ToIsoString(), "2024-03-01T00:00:00.0000005");
    EXPECT_EQ(DateTime(2024, 3, 1, 13, 0, 0).Date(), DateTime(2024, 3, 1));
}

}  // namespace
