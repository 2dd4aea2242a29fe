#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Prefab.h"
#include "game/Scripts/Data/SpriteRef.h"

// One hider weapon. Read-only once loaded.
class WeaponDataTavrin {
public:
    // Shown on the role reveal when the player is a hider with a start weapon.
    std::string DisplayName;
    // Melee weapons put WeaponPrefab into the character model's weapon anchor; ranged ones do not.
    bool IsMeele = false;
    // Seconds a collected weapon lasts, >= 0.
    std::int32_t TimeUse = 0;
    // Icon on the role reveal; never null once loaded.
    std::shared_ptr<SpriteRef> Avatar;
    // The pick-up a broken box spawns (a CollectableWeaponTavrin once boxes exist).
    engine::PrefabRef ItemPrefab;
    // The weapon model a character holds (a RecylableObject template).
    engine::PrefabRef WeaponPrefab;
};
