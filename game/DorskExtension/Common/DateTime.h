#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

// A span of time in 100-nanosecond ticks, the unit of DateTime. std::chrono converts it:
// std::chrono::duration<double>(span).count() is the span in seconds.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

enum class DateTimeKind : std::uint8_t { Unspecified, Utc, Local };

// A calendar date and time of day in the proleptic Gregorian calendar, from 0001-01-01 00:00:00 to
// 9999-12-31 23:59:59.9999999, as 100-ns ticks since 0001-01-01 plus a kind saying whether the ticks are
// local wall-clock time, UTC, or unspecified (no zone attached). In the global namespace, like the other
// date helpers of the game.
//
// Local time uses the C library's time zone (TZ, else /etc/localtime), read again at every conversion,
// so a zone change applies to the next conversion. A local wall time skipped by a clock change maps to an
// instant next to the gap; one repeated by a clock change maps to one of its two instants.
//
// Nothing here throws or fails: out-of-range results are clamped to the range above, and an invalid
// calendar date given to the constructor is clamped field by field (with a warning).
class DateTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr std::int64_t kMinTicks = 0;
    static constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;
    static constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;  // 1970-01-01 00:00:00

    // 0001-01-01 00:00:00, unspecified.
    constexpr DateTime() = default;
    // Ticks are clamped to [kMinTicks, kMaxTicks].
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // year 1..9999, month 1..12, day 1..days in the month, hour 0..23, minute and second 0..59.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // The current time, as local time and as UTC.
    static DateTime Now();
    static DateTime UtcNow();
    // Replaces the wall clock behind Now and UtcNow (a UTC value), so tests can stand at a chosen
    // moment; an empty function restores the system clock.
    static void SetUtcNowSource(std::function<DateTime()> source);

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;   // 1..12
    int Day() const;     // 1..31
    int Hour() const;    // 0..23
    int Minute() const;  // 0..59
    int Second() const;  // 0..59
    // Midnight of the same day, same kind.
    DateTime Date() const;

    // Unspecified counts as local time here (and as UTC in ToLocalTime), so either call gives a value of
    // the requested kind from any value.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // Rounded to the nearest tick; a NaN adds nothing (with a warning).
    DateTime AddSeconds(double seconds) const;
    friend DateTime operator+(const DateTime& time, TimeSpan span);
    friend DateTime operator-(const DateTime& time, TimeSpan span) { return time + (-span); }

    // Subtraction and comparison work on instants: a local value is taken at its UTC instant, so the
    // time between two local values is the real elapsed time even across a clock change. UTC and
    // unspecified values are taken as they are, so a UTC and an unspecified value with the same ticks
    // compare equal.
    friend TimeSpan operator-(const DateTime& later, const DateTime& earlier);
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b);
    friend bool operator==(const DateTime& a, const DateTime& b) { return (a <=> b) == 0; }

    // "YYYY-MM-DDTHH:MM:SS", then ".fffffff" when there is a fraction, then "Z" for UTC.
    std::string ToIsoString() const;

    // Raw conversions of tick counts with the current time zone. They accept and may return counts
    // outside the valid range (a local time near year 1 east of Greenwich is a negative UTC count).
    static std::int64_t LocalToUtcTicks(std::int64_t localTicks);
    static std::int64_t UtcToLocalTicks(std::int64_t utcTicks);

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

std::ostream& operator<<(std::ostream& out, const DateTime& time);
