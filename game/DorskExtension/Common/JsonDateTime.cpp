/*
 * Packs a DateTime and its kind into one integer and reads it back, and converts that integer to
 * and from JSON text. The low 62 bits hold ticks and the top two hold the kind. Unpack and
 * FromJson return an empty optional for bad input instead of throwing.
 */
#include "game/DorskExtension/Common/JsonDateTime.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace DorskExtension::Common {

namespace {

constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;
// kMaxTicks is below 2^62, so valid ticks never reach the two kind bits.
constexpr std::int64_t kTicksCeiling = std::int64_t{1} << 62;
constexpr std::uint64_t kTicksMask = kUtcBit - 1;

}  // namespace

std::int64_t JsonDateTime::Pack(const DateTime& time)
{
    switch (time.Kind()) {
        case DateTimeKind::Local: {
            std::int64_t utc = DateTime::LocalToUtcTicks(time.Ticks());
            // A negative count has its top bits set and would spoil the kind bits. One hour below
            // zero is stored as 2^62 - 36,000,000,000 instead.
            if (utc < 0) utc += kTicksCeiling;
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kLocalBit);
        }
        case DateTimeKind::Utc:
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(time.Ticks()) | kUtcBit);
        case DateTimeKind::Unspecified: break;
    }
    return time.Ticks();
}

std::optional<DateTime> JsonDateTime::Unpack(std::int64_t packed)
{
    const auto bits = static_cast<std::uint64_t>(packed);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // Tested before the UTC bit, which is ignored once this one is set.
    if (bits & kLocalBit) {
        // The top day of the 62-bit range holds the negative counts.
        if (ticks > kTicksCeiling - DateTime::kTicksPerDay) ticks -= kTicksCeiling;
        // A packed local time is at most a day (the widest zone offset) outside the valid range; in another
        // zone its local time may land just outside it, which clamps.
        if (ticks < DateTime::kMinTicks - DateTime::kTicksPerDay ||
            ticks > DateTime::kMaxTicks + DateTime::kTicksPerDay) {
            return std::nullopt;
        }
        return DateTime(DateTime::UtcToLocalTicks(ticks), DateTimeKind::Local);
    }
    if (ticks > DateTime::kMaxTicks) return std::nullopt;
    return DateTime(ticks, (bits & kUtcBit) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

std::string JsonDateTime::ToJson() const
{
    return nlohmann::json{{"value", value}}.dump();
}

std::optional<JsonDateTime> JsonDateTime::FromJson(std::string_view text)
{
    // With exceptions turned off, bad text gives a discarded value, tested on the next line.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    const auto it = parsed.find("value");
    if (it == parsed.end() || !it->is_number_integer()) return std::nullopt;
    if (it->is_number_unsigned()) {
        const auto unsignedValue = it->get<std::uint64_t>();
        // The parser stores non-negative integers as unsigned, so one above the signed maximum
        // must be refused here or it would turn negative.
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return JsonDateTime(static_cast<std::int64_t>(unsignedValue));
    }
    return JsonDateTime(it->get<std::int64_t>());
}

}  // namespace DorskExtension::Common
