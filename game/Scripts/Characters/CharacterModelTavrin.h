#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/DorskExtension/Common/RecylableObject.h"

class ModelRendererTavrin;
class WeaponDataTavrin;

// The looks of a character: a pooled model parented under the character's logic object, with the
// camera anchors, the weapon mount and the renderer controller. Models keep their weapon, hat and skin
// when they go back to the pool; whoever spawns one next applies their own.
class CharacterModelTavrin : public DorskExtension::Common::RecylableObject {
public:
    // The base spawn, then the model sits exactly on its parent: local position zero, no rotation.
    void OnSpawn() override;

    // Mounts a melee weapon under weaponPos. Null data or a ranged weapon changes nothing (the mounted
    // weapon stays). Otherwise the mounted weapon goes straight back to the pool and data.WeaponPrefab
    // is spawned under weaponPos at local position zero, scale one and no rotation.
    void SetWeapon(const WeaponDataTavrin* data);

    engine::Transform* FpsCFT() const { return fpsCFT; }
    engine::Transform* FaceCFT() const { return faceCFT; }
    ModelRendererTavrin* MainRenderer() const { return mainRenderer; }
    DorskExtension::Common::RecylableObject* Weapon() const { return weapon.Get(); }

    // Template settings.
    engine::Transform* fpsCFT = nullptr;   // first-person camera anchor
    engine::Transform* faceCFT = nullptr;  // face anchor for the catch view
    ModelRendererTavrin* mainRenderer = nullptr;
    engine::Transform* weaponPos = nullptr;  // melee weapon mount

private:
    engine::Ref<DorskExtension::Common::RecylableObject> weapon;
};
