#pragma once

#include "engine/core/Prefab.h"
#include "game/DorskExtension/Common/RecylableObject.h"

class PlayerTavrin;

// A pick-up lying in the world (coin, key, weapon): a trigger that only the player collects. While
// spawned it listens to the match's items-recycled signal and goes back to the pool when a new match
// is built.
class CollectableItemTavrin : public DorskExtension::Common::RecylableObject {
public:
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The base spawns hitEffect where the item is.
    virtual void OnHitCharacter(PlayerTavrin* character);

    // --- template settings ---
    engine::PrefabRef hitEffect;  // may be empty

protected:
    // Listens to the items-recycled signal while spawned: a new match sends the item back.
    void OnSpawn() override;
    void OnRecyle() override;
};
