/*
 * Checks JsonDateTime, which packs a DateTime into one signed 64-bit number and writes that number
 * as a small JSON object. The top two bits hold the kind and the lower 62 the ticks. A local time
 * is stored as its UTC instant, so packing and unpacking both depend on the current zone. The
 * tests cover the bit layout, exact round trips at both ends of the range, refusal of numbers that
 * are no valid date, and the JSON text.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/DorskExtension/Common/JsonDateTime.h"
#include "support/ScopedTimeZone.h"

namespace {

using DorskExtension::Common::JsonDateTime;
using K = DateTimeKind;
using tavrin::test::ScopedTimeZone;

constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

// This is also the sign bit, which is why packed local times are negative.
constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;
constexpr std::int64_t kMinute = 60 * DateTime::kTicksPerSecond;

// Masks are built as unsigned numbers, where setting the top bit is well defined; this gives the
// same bits as the signed value that is stored.
std::int64_t Bits(std::uint64_t bits)
{
    return static_cast<std::int64_t>(bits);
}

TEST(JsonDateTime, PacksEachKind)
{
    ScopedTimeZone zone(kBerlin);
    const std::int64_t midnightUtc = DateTime(2024, 1, 1).Ticks();
    EXPECT_EQ(JsonDateTime(DateTime(2024, 1, 1)).value, midnightUtc);
    EXPECT_EQ(JsonDateTime(DateTime(2024, 1, 1, 0, 0, 0, K::Utc)).value, Bits(midnightUtc | kUtcBit));
    // 01:00 in Berlin in winter is midnight UTC, so the lower bits equal those of the two values
    // above.
    const std::int64_t local = JsonDateTime(DateTime(2024, 1, 1, 1, 0, 0, K::Local)).value;
    EXPECT_EQ(local, Bits(midnightUtc | kLocalBit));
    EXPECT_LT(local, 0);
}

TEST(JsonDateTime, ALocalTimeBeforeYearOneInUtcWrapsBelowTheCeiling)
{
    ScopedTimeZone zone(kBerlin);
    const DateTime earliest(1, 1, 1, 0, 30, 0,
                            K::Local);  // 0001-01-01 00:30 at UTC+1 is 30 minutes before year 1
    const std::int64_t packed = JsonDateTime(earliest).value;
    // The instant is -30 minutes in ticks. Kept in 62 bits, it becomes 2^62 minus 30 minutes, well
    // above the largest valid tick, so unpacking can tell it from an ordinary time.
    EXPECT_EQ(packed, Bits(((std::uint64_t{1} << 62) - 30 * kMinute) | kLocalBit));
    const std::optional<DateTime> back = JsonDateTime::Unpack(packed);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ticks(), earliest.Ticks());
    EXPECT_EQ(back->Kind(), K::Local);
}

TEST(JsonDateTime, EveryKindRoundTripsExactly)
{
    // One zone on each side of Greenwich: the earliest local time falls before year 1 in UTC in
    // Berlin, and the latest falls after year 9999 in New York.
    for (const char* name : {kBerlin, kNewYork}) {
        ScopedTimeZone zone(name);
        const std::vector<DateTime> times{
            DateTime(),
            DateTime(DateTime::kMaxTicks),
            DateTime(DateTime::kMaxTicks, K::Utc),
            DateTime(0, K::Utc),
            DateTime(2024, 2, 29, 23, 59, 59) + TimeSpan(1),
            DateTime(2024, 7, 1, 12, 0, 0, K::Local) + TimeSpan(9'999'999),
            DateTime(1969, 7, 20, 20, 17, 40, K::Local),
            DateTime(1, 1, 1, 0, 0, 0, K::Local),
            DateTime(DateTime::kMaxTicks, K::Local),  // west of Greenwich its UTC instant is past year 9999
        };
        for (const DateTime& time : times) {
            SCOPED_TRACE(std::string(name) + " " + time.ToIsoString());
            const std::optional<DateTime> back = JsonDateTime::Unpack(JsonDateTime::Pack(time));
            ASSERT_TRUE(back);
            EXPECT_EQ(back->Ticks(), time.Ticks());
            EXPECT_EQ(back->Kind(), time.Kind());
            const DateTime converted = JsonDateTime(time);  // the implicit conversions agree
            EXPECT_EQ(converted.Ticks(), time.Ticks());
        }
    }
}

TEST(JsonDateTime, ALocalValueIsReadInTheZoneCurrentWhenRead)
{
    std::int64_t packed = 0;
    {
        ScopedTimeZone zone(kBerlin);
        // Noon in Berlin in summer is stored as 10:00 UTC, which is 06:00 in New York. The inner
        // block ends the first zone before the second begins.
        packed = JsonDateTime(DateTime(2024, 7, 1, 12, 0, 0, K::Local)).value;
    }
    ScopedTimeZone zone(kNewYork);
    const DateTime read = JsonDateTime(packed);
    EXPECT_EQ(read.Ticks(), DateTime(2024, 7, 1, 6, 0, 0).Ticks());
    EXPECT_EQ(read.Kind(), K::Local);
}

TEST(JsonDateTime, ValuesOutsideTheRangeDoNotUnpack)
{
    // One tick past the end of year 9999.
    const std::int64_t beyond = DateTime::kMaxTicks + 1;
    // The third number is -1 tick in 62 bits without the local bit, and only local times may wrap
    // like that. The two local values lie a day or more outside the range, further than a zone
    // offset can explain.
    for (std::int64_t packed : {beyond, Bits(beyond | kUtcBit), std::int64_t{(std::int64_t{1} << 62) - 1},
                                Bits((beyond + DateTime::kTicksPerDay) | kLocalBit),
                                Bits(((std::uint64_t{1} << 62) - 2 * DateTime::kTicksPerDay) | kLocalBit)}) {
        EXPECT_FALSE(JsonDateTime::Unpack(packed)) << packed;
        // The conversion cannot report failure as Unpack does, so it falls back to tick 0.
        const DateTime fallback = JsonDateTime(packed);
        EXPECT_EQ(fallback.Ticks(), 0) << packed;
    }
}

TEST(JsonDateTime, JsonIsCompactAndExactToTheLastDigit)
{
    // The JSON layer carries the number without asking whether it is a valid date. The last value
    // needs more digits than a double holds, so a detour through floating point would change it.
    for (std::int64_t value :
         {std::int64_t{0}, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
          std::int64_t{-8'585'000'000'000'000'001}}) {
        const std::string text = JsonDateTime(value).ToJson();
        EXPECT_EQ(text, "{\"value\":" + std::to_string(value) + "}");
        const std::optional<JsonDateTime> back = JsonDateTime::FromJson(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(back->value, value);
    }
    // Extra spaces and unknown keys are accepted.
    const std::optional<JsonDateTime> spaced = JsonDateTime::FromJson(" { \"other\": 1, \"value\" : 42 } ");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->value, 42);
}

TEST(JsonDateTime, TextThatIsNotADateObjectIsRejected)
{
    // Includes an integer one above the 64-bit maximum, which must not wrap, and a key that
    // differs only in its capital letter.
    for (const char* text :
         {"", "not json", "42", "[42]", "{}", "{\"value\":1.5}", "{\"value\":\"42\"}", "{\"value\":null}",
          "{\"value\":9223372036854775808}", "{\"value\":42", "{\"Value\":42}"}) {
        EXPECT_FALSE(JsonDateTime::FromJson(text)) << text;
    }
}

}  // namespace
