#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How a cosmetic is obtained.
enum class UnlockType : std::int32_t {
    Unlock = 0,  // sold in the shop for coins, or unlocked there by watching rewarded advertisements
    Reward = 1,  // not sold; won from the lucky spin (the shop offers a shortcut to the spin instead)
};

constexpr std::string_view ToString(UnlockType type)
{
    switch (type) {
        case UnlockType::Unlock: return "Unlock";
        case UnlockType::Reward: return "Reward";
    }
    return "Unknown";
}

constexpr std::optional<UnlockType> UnlockTypeFromString(std::string_view text)
{
    if (text == "Unlock") return UnlockType::Unlock;
    if (text == "Reward") return UnlockType::Reward;
    return std::nullopt;
}
