#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The three kinds of cosmetic. The member names are part of preference keys ("SELECTED_SKINHat"), so
// they are spelled exactly and must not change; nor may the values, which are stored in data.
enum class InventoryType : std::int32_t {
    Hat = 0,
    Skin = 1,
    Pet = 2,
};

inline constexpr InventoryType kAllInventoryTypes[] = {InventoryType::Hat, InventoryType::Skin,
                                                       InventoryType::Pet};

// "Hat", "Skin" or "Pet"; "Unknown" for any other value.
constexpr std::string_view ToString(InventoryType type)
{
    switch (type) {
        case InventoryType::Hat: return "Hat";
        case InventoryType::Skin: return "Skin";
        case InventoryType::Pet: return "Pet";
    }
    return "Unknown";
}

// The kind named exactly "Hat", "Skin" or "Pet"; nothing for any other text.
constexpr std::optional<InventoryType> InventoryTypeFromString(std::string_view text)
{
    if (text == "Hat") return InventoryType::Hat;
    if (text == "Skin") return InventoryType::Skin;
    if (text == "Pet") return InventoryType::Pet;
    return std::nullopt;
}
