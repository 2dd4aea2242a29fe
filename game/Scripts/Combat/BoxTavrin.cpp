/*
 * Breaks a box on its first blow and may leave a weapon pick-up in its place. BeAttacked hides the
 * object, starts the effect and sound, then draws whether DropWeapon runs. DropWeapon picks a
 * weapon at random, spawns its pick-up from the pool and hands it the weapon data. A missing pool,
 * audio manager or data manager skips just the part that needs it.
 */
#include "game/Scripts/Combat/BoxTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Combat/CollectableWeaponTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "game/Scripts/Services/AudioManager.h"

using DorskExtension::Common::PoolObjects;

void BoxTavrin::BeAttacked(CharacterTavrin* agent, AttackType type)
{
    (void)agent;
    (void)type;
    if (isBroken) return;
    isBroken = true;
    const engine::Vector3 position = transform().position();
    gameObject().SetActive(false);
    PoolObjects* pool = PoolObjects::Ins();
    if (breakEffect && pool) pool->SpawnObject(breakEffect, position);
    if (AudioManager* audio = AudioManager::Ins(); audio && breakAudio) audio->PlaySFX(breakAudio);
    // A draw of 30 leaves nothing and 31 drops: 31 to 99 are 69 of the 100 values.
    if (engine::Random::Range(0, 100) >= DROP_WEAPON_FROM) DropWeapon(position);
}

void BoxTavrin::DropWeapon(engine::Vector3 position)
{
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    PoolObjects* pool = PoolObjects::Ins();
    if (!data || !pool) return;
    const std::shared_ptr<WeaponDataTavrin> weapon = data->GetRandomWeaponData();
    if (!weapon || !weapon->ItemPrefab) return;
    DorskExtension::Common::RecylableObject* spawned = pool->SpawnObject(weapon->ItemPrefab, position);
    auto* item = spawned ? spawned->gameObject().GetComponent<CollectableWeaponTavrin>() : nullptr;
    if (!item) {
        engine::Log::Error("BoxTavrin: the pick-up of '" + weapon->DisplayName + "' is not a weapon pick-up");
        return;
    }
    // Needed at every spawn: a pick-up reused from the pool still holds the weapon of its previous
    // use, as recycling does not clear it.
    item->SetWeapon(weapon);
    // Kept under the match's object, so it outlives the map scene until the next match sweeps it.
    if (GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins())
        item->transform().SetParent(&match->transform(), true);
}
