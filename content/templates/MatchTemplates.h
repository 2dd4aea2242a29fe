#pragma once

#include <string>

#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}

namespace content {

// Templates of what a match spawns besides characters, registered under "Prefabs/<name>":
//   Effects/Death, Effects/BoxBreak, Effects/PickUp, Effects/PackHit   a pooled particle burst
//       (RecylableObject that recycles itself once its particles are gone, and a ParticleEmitter)
//   Items/Coin, Items/Key              CoinTavrin / KeyTavrin: a spinning-free prop with a trigger
//   Weapons/<weapon>/Item              CollectableWeaponTavrin: the weapon's model on a trigger
// Pick-ups lie on the item layer (9) and carry the pick-up effect.
class MatchTemplates {
public:
    static constexpr const char* kDeathEffect = "Effects/Death";
    static constexpr const char* kBoxBreakEffect = "Effects/BoxBreak";
    static constexpr const char* kPickUpEffect = "Effects/PickUp";
    static constexpr const char* kPackHitEffect = "Effects/PackHit";
    static constexpr const char* kCoin = "Items/Coin";
    static constexpr const char* kKey = "Items/Key";

    // One of the four effects above (the same template on every call).
    static engine::PrefabRef Effect(const std::string& name);
    static engine::PrefabRef Coin();
    static engine::PrefabRef Key();
    static engine::PrefabRef WeaponItem(const std::string& weapon);

    // Makes a level's breakable box block a BoxTavrin: tagged "Attackable", with the break effect
    // and sound.
    static void MakeBreakable(engine::GameObject& block);

    static void RegisterTemplates();
};

}  // namespace content
