#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/Scripts/Data/WeaponDataTavrin.h"

// The hider weapons: the pool random weapons are drawn from.
class ListWeaponDataTavrin {
public:
    // Never null entries; may be empty (no weapon is then drawn).
    std::vector<std::shared_ptr<WeaponDataTavrin>> listWeapon;

    // Loads `{"listWeapon": [{"DisplayName", "IsMeele", "TimeUse", "Avatar", "ItemPrefab",
    // "WeaponPrefab"}, ...]}`. Every field is required and type-checked; asset names must resolve. On a
    // problem returns null and logs one error naming the file, the record and the field, also stored in
    // *error when given.
    static std::shared_ptr<ListWeaponDataTavrin> LoadFromJson(const std::filesystem::path& file,
                                                              std::string* error = nullptr);
};
