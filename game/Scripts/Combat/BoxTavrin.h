#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Prefab.h"
#include "engine/math/Math.h"
#include "game/DorskExtension/Common/RecylableObject.h"
#include "game/Scripts/Characters/IAttackableObjectTavrin.h"

// A breakable box of a level scene, on the item layer: the first blow of any kind breaks it (it
// vanishes, its effect and sound play) and 69 times in 100 drops a random weapon pick-up. Each match
// loads fresh boxes with its scene, so a broken box never comes back.
class BoxTavrin : public DorskExtension::Common::RecylableObject, public IAttackableObjectTavrin {
public:
    // Draws of 0..99 at or above this drop a weapon.
    static constexpr int DROP_WEAPON_FROM = 31;

    int32_t GetID() const override { return GetInstanceID(); }
    bool IsSlowDownWhenAttack() const override { return false; }
    bool CanAttack() const override { return true; }
    // Breaks the box once; later blows (the same physics step included) do nothing.
    void BeAttacked(CharacterTavrin* agent, AttackType type) override;

    bool IsBroken() const { return isBroken; }

    // --- template settings ---
    engine::PrefabRef breakEffect;  // a RecylableObject template
    engine::AudioClipRef breakAudio;

private:
    void DropWeapon(engine::Vector3 position);

    bool isBroken = false;
};
