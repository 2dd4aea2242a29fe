/*
 * Defines ad kinds as single bits, with helpers to combine and test them.
 */
#pragma once

#include <cstdint>

// The kinds of advertisement the game initialises; flags, combinable.
enum class TypeAdsMax : std::int32_t { Inter = 1, Banner = 2, Reward = 4, Inter_Reward = 8, MRec = 16, AOA = 32 };

constexpr TypeAdsMax operator|(TypeAdsMax a, TypeAdsMax b)
{
    return static_cast<TypeAdsMax>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// True when the two share a bit: for Inter | Banner (3), Banner gives 2 and MRec gives 0.
constexpr bool HasFlag(TypeAdsMax set, TypeAdsMax flag)
{
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) != 0;
}
