/*
 * Places a pooled model on its parent and swaps its melee weapon through the object pool. The
 * weapon reference follows what is mounted, and is null after a failed spawn.
 */
#include "game/Scripts/Characters/CharacterModelTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Data/WeaponDataTavrin.h"

using DorskExtension::Common::PoolObjects;
using DorskExtension::Common::RecylableObject;

void CharacterModelTavrin::OnSpawn()
{
    transform().SetLocalRotation(engine::QuaternionIdentity);
    transform().SetLocalPosition(engine::Vector3(0.f));
}

void CharacterModelTavrin::SetWeapon(const WeaponDataTavrin* data)
{
    if (!data || !data->IsMeele) return;
    PoolObjects* pool = PoolObjects::Ins();
    if (!pool) {
        engine::Log::Error("CharacterModelTavrin '" + name() + "': no object pool to mount a weapon from");
        return;
    }
    // Returned before the spawn, so the pool has the old weapon back when the next is requested.
    if (RecylableObject* old = weapon.Get()) pool->DestroyObject(old);
    weapon = nullptr;
    RecylableObject* mounted = pool->SpawnObject<RecylableObject>(data->WeaponPrefab, weaponPos);
    if (!mounted) {
        engine::Log::Error("CharacterModelTavrin '" + name() + "': the weapon '" + data->DisplayName +
                           "' could not be spawned");
        return;
    }
    weapon = mounted;
    engine::Transform& t = mounted->transform();
    // A pooled weapon may still carry the transform of its last use, so position, scale and
    // rotation are all set again.
    t.SetLocalPosition(engine::Vector3(0.f));
    t.SetLocalScale(engine::Vector3(1.f));
    t.SetLocalRotation(engine::QuaternionIdentity);
}
