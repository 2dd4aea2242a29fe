/*
 * Does calendar arithmetic on a single count of 100-ns ticks. Dates go in through DaysFromCivil
 * and come out through CivilFromDays, which count days from 1970; kDaysFrom0001To1970 shifts
 * between that origin and the tick origin. The constructors leave ticks_ inside the valid range,
 * so the field getters can use plain division and remainder. Zone conversions go through
 * LocalOffsetSeconds, and comparing or subtracting local values uses them too, so those results
 * depend on the zone current at the call.
 */
#include "game/DorskExtension/Common/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <ostream>

#include "engine/core/Log.h"

namespace {

constexpr std::int64_t kDaysFrom0001To1970 = 719'162;

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

// Howard Hinnant's days_from_civil / civil_from_days: exact for the proleptic Gregorian calendar,
// day 0 being 1970-01-01.
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day)
{
    // Years are counted from March, which puts the leap day last and lets one formula give the
    // month starts. 1970-01-01 becomes day 306 of year 1969 (counted from 0), and the result is 0.
    year -= month <= 2;
    // Division truncates towards zero, so negative years are shifted first: year -1 gives era -1,
    // not 0.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * static_cast<unsigned>(month > 2 ? month - 3 : month + 9) + 2) / 5 +
                               static_cast<unsigned>(day) - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + static_cast<std::int64_t>(dayOfEra) - 719'468;
}

constexpr CivilDate CivilFromDays(std::int64_t days)
{
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146'097);
    // Takes out the leap days before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999 gives year 399; without the last term it would give 400.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const auto month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February are shifted months 10 and 11, so they belong to the next civil year.
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

static_assert(DaysFromCivil(1, 1, 1) == -kDaysFrom0001To1970);
static_assert(DaysFromCivil(10000, 1, 1) + kDaysFrom0001To1970 == 3'652'059);

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // Truncation alone gives 0 for -1 / 10; the correction gives -1. Times before 1970 need this
    // to land in the right second.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// The month must already be 1..12, since it indexes the table. February has 28 days in 1900 and 29
// in 2000.
int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::int64_t Clamp(std::int64_t ticks)
{
    return std::clamp(ticks, DateTime::kMinTicks, DateTime::kMaxTicks);
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum can overflow only when both operands have the same sign, so the sign of b tells which
    // end was passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// Local time minus UTC, in seconds, at a UTC instant in Unix seconds. tzset first so a changed TZ
// applies: localtime_r alone does not look at it again.
std::int64_t LocalOffsetSeconds(std::int64_t unixSeconds)
{
    tzset();
    const auto at = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&at, &local)) return 0;
    // timegm reads the local fields as if they were UTC, so the difference is the offset: 01:00
    // local at 00:00 UTC gives 3600.
    return static_cast<std::int64_t>(timegm(&local)) - unixSeconds;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(Clamp(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : kind_(kind)
{
    const int y = std::clamp(year, 1, 9999);
    const int mo = std::clamp(month, 1, 12);
    // The day limit needs the clamped year and month: 2023-02-30 becomes 2023-02-28.
    const int d = std::clamp(day, 1, DaysInMonth(y, mo));
    const int h = std::clamp(hour, 0, 23);
    const int mi = std::clamp(minute, 0, 59);
    const int s = std::clamp(second, 0, 59);
    if (y != year || mo != month || d != day || h != hour || mi != minute || s != second) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "DateTime: %d-%d-%d %d:%d:%d is not a valid date; using %04d-%02d-%02d %02d:%02d:%02d",
                      year, month, day, hour, minute, second, y, mo, d, h, mi, s);
        engine::Log::Warning(text);
    }
    const std::int64_t days = DaysFromCivil(y, mo, d) + kDaysFrom0001To1970;
    ticks_ = days * kTicksPerDay + ((h * 60 + mi) * 60 + s) * kTicksPerSecond;
}

namespace {
std::function<DateTime()>& UtcNowSource()
{
    static std::function<DateTime()> source;
    return source;
}
}  // namespace

void DateTime::SetUtcNowSource(std::function<DateTime()> source)
{
    UtcNowSource() = std::move(source);
}

DateTime DateTime::UtcNow()
{
    // A Utc result passes through unchanged. A Local or Unspecified one is converted as local wall
    // time, so a source must set the Utc kind to have its ticks kept.
    if (const auto& source = UtcNowSource()) return source().ToUniversalTime();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return DateTime(kUnixEpochTicks + std::chrono::duration_cast<TimeSpan>(sinceEpoch).count(),
                    DateTimeKind::Utc);
}

DateTime DateTime::Now()
{
    return UtcNow().ToLocalTime();
}

int DateTime::Year() const
{
    return static_cast<int>(CivilFromDays(ticks_ / kTicksPerDay - kDaysFrom0001To1970).year);
}
int DateTime::Month() const
{
    return CivilFromDays(ticks_ / kTicksPerDay - kDaysFrom0001To1970).month;
}
int DateTime::Day() const
{
    return CivilFromDays(ticks_ / kTicksPerDay - kDaysFrom0001To1970).day;
}
int DateTime::Hour() const
{
    return static_cast<int>(ticks_ % kTicksPerDay / (3600 * kTicksPerSecond));
}
int DateTime::Minute() const
{
    return static_cast<int>(ticks_ % (3600 * kTicksPerSecond) / (60 * kTicksPerSecond));
}
int DateTime::Second() const
{
    return static_cast<int>(ticks_ % (60 * kTicksPerSecond) / kTicksPerSecond);
}

DateTime DateTime::Date() const
{
    return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_);
}

std::int64_t DateTime::UtcToLocalTicks(std::int64_t utcTicks)
{
    // Only the offset lookup works in whole seconds; the sum below keeps the fraction of a second.
    const std::int64_t seconds = FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond);
    return utcTicks + LocalOffsetSeconds(seconds) * kTicksPerSecond;
}

std::int64_t DateTime::LocalToUtcTicks(std::int64_t localTicks)
{
    // Solve utc + offset(utc) = wall: guess with the offset at the wall time read as UTC, then correct
    // once with the offset at that guess, which settles everywhere except inside a clock change.
    const std::int64_t wall = FloorDiv(localTicks - kUnixEpochTicks, kTicksPerSecond);
    // Example: the offset goes from -5 h to -4 h at 07:00 UTC and the wall time is 04:00. Read as
    // UTC that is before the change, so the guess is 09:00; the offset there is -4 h, and the
    // result is 08:00 UTC.
    const std::int64_t guess = wall - LocalOffsetSeconds(wall);
    const std::int64_t offset = LocalOffsetSeconds(guess);
    return localTicks - offset * kTicksPerSecond;
}

DateTime DateTime::ToUniversalTime() const
{
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(LocalToUtcTicks(ticks_), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const
{
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(UtcToLocalTicks(ticks_), DateTimeKind::Local);
}

DateTime DateTime::AddSeconds(double seconds) const
{
    if (std::isnan(seconds)) {
        engine::Log::Warning("DateTime: AddSeconds(NaN) ignored");
        return *this;
    }
    const double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
    // Anything beyond the whole range clamps anyway; this keeps the conversion to an integer defined.
    const double limit = static_cast<double>(kMaxTicks) * 2;
    // Twice kMaxTicks fits 64 signed bits, but adding it to a late date may not, so operator+
    // saturates before the constructor clamps.
    return *this + TimeSpan(static_cast<std::int64_t>(std::clamp(ticks, -limit, limit)));
}

// Adds to the stored ticks, so a local value moves in wall-clock time: 24 hours across a clock
// change keeps the time of day, although subtracting the two values gives the real elapsed time.
DateTime operator+(const DateTime& time, TimeSpan span)
{
    return DateTime(SaturatingAdd(time.ticks_, span.count()), time.kind_);
}

namespace {

std::int64_t InstantTicks(const DateTime& time)
{
    // Uses the raw conversion rather than ToUniversalTime, whose clamping would make different
    // local times near year 1 equal.
    return time.Kind() == DateTimeKind::Local ? DateTime::LocalToUtcTicks(time.Ticks()) : time.Ticks();
}

}  // namespace

TimeSpan operator-(const DateTime& later, const DateTime& earlier)
{
    return TimeSpan(InstantTicks(later) - InstantTicks(earlier));
}

std::strong_ordering operator<=>(const DateTime& a, const DateTime& b)
{
    return InstantTicks(a) <=> InstantTicks(b);
}

std::string DateTime::ToIsoString() const
{
    char text[48];
    int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", Year(), Month(), Day(),
                               Hour(), Minute(), Second());
    if (const std::int64_t fraction = ticks_ % kTicksPerSecond; fraction != 0) {
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), ".%07lld",
                                static_cast<long long>(fraction));
    }
    std::string result(text, static_cast<std::size_t>(length));
    if (kind_ == DateTimeKind::Utc) result += 'Z';
    return result;
}

std::ostream& operator<<(std::ostream& out, const DateTime& time)
{
    // Indexed by the enum's value, so the order must match DateTimeKind.
    static constexpr const char* kKinds[] = {"unspecified", "UTC", "local"};
    return out << time.ToIsoString() << " (" << kKinds[static_cast<int>(time.Kind())] << ")";
}
