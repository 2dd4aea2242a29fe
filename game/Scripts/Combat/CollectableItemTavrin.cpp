/*
 * Ties a pick-up to the pool and to the player's touch. Spawning subscribes it to the
 * items-recycled signal, and recycling unsubscribes it. A trigger entry by the player leads to
 * OnHitCharacter, where subclasses add the reward and the recycling.
 */
#include "game/Scripts/Combat/CollectableItemTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Characters/PlayerTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"

void CollectableItemTavrin::OnSpawn()
{
    GamePlayControllerTavrin::OnRecyleItems.Add(this, [this] { Recyle(); });
}

void CollectableItemTavrin::OnRecyle()
{
    GamePlayControllerTavrin::OnRecyleItems.RemoveAll(this);
}

void CollectableItemTavrin::OnDestroy()
{
    // Covers an item destroyed while still spawned: the subscribed callback captures this and
    // would otherwise outlive it.
    GamePlayControllerTavrin::OnRecyleItems.RemoveAll(this);
}

void CollectableItemTavrin::OnTriggerEnter(engine::Collider& other)
{
    if (!IsAvailable()) return;
    if (auto* player = other.gameObject().GetComponent<PlayerTavrin>()) OnHitCharacter(player);
}

void CollectableItemTavrin::OnHitCharacter(PlayerTavrin* character)
{
    (void)character;
    if (!hitEffect) return;
    if (auto* pool = DorskExtension::Common::PoolObjects::Ins())
        pool->SpawnObject(hitEffect, transform().position());
}
