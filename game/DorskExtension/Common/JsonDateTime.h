#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/DorskExtension/Common/DateTime.h"

namespace DorskExtension::Common {

// A date-time packed into one signed 64-bit integer that keeps its kind, as stored in the preferences:
// - local: the same instant in UTC ticks with bit 63 set (so the value is negative); a UTC tick count
//   below zero (a local time near year 1 east of Greenwich) is stored as 2^62 plus that count;
// - UTC: the ticks with bit 62 set;
// - unspecified: the ticks alone.
// Unpacking a local value converts its instant to local time in the zone current at that moment.
// Its JSON text is {"value":N}, written compactly with N exact to the last digit.
struct JsonDateTime {
    std::int64_t value = 0;

    constexpr JsonDateTime() = default;
    constexpr explicit JsonDateTime(std::int64_t packed) : value(packed) {}
    JsonDateTime(const DateTime& time) : value(Pack(time)) {}  // NOLINT: implicit on purpose
    // A value that does not unpack to a date in range gives DateTime() (0001-01-01, unspecified).
    operator DateTime() const { return Unpack(value).value_or(DateTime()); }  // NOLINT

    static std::int64_t Pack(const DateTime& time);
    // Empty when the value holds no date in range.
    static std::optional<DateTime> Unpack(std::int64_t packed);

    std::string ToJson() const;
    // Empty unless the text is a JSON object whose "value" is an integer that fits 64 signed bits; other
    // members are ignored.
    static std::optional<JsonDateTime> FromJson(std::string_view text);
};

}  // namespace DorskExtension::Common
