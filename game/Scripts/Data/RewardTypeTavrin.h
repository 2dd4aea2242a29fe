#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What one slot of the lucky-spin wheel pays.
enum class RewardTypeTavrin : std::int32_t {
    Skin = 0,  // a cosmetic of any kind
    Coin = 1,  // coins
};

constexpr std::string_view ToString(RewardTypeTavrin type)
{
    switch (type) {
        case RewardTypeTavrin::Skin: return "Skin";
        case RewardTypeTavrin::Coin: return "Coin";
    }
    return "Unknown";
}

constexpr std::optional<RewardTypeTavrin> RewardTypeTavrinFromString(std::string_view text)
{
    if (text == "Skin") return RewardTypeTavrin::Skin;
    if (text == "Coin") return RewardTypeTavrin::Coin;
    return std::nullopt;
}
