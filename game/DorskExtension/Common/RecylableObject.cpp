/*
 * Carries an instance from spawn to hand-back: Spawned() opens its life, and Recyle(), called
 * directly or by the timer, closes it and gives the object to the pool.
 */
#include "game/DorskExtension/Common/RecylableObject.h"

#include "engine/core/Log.h"
#include "game/DorskExtension/Common/PoolObjects.h"

namespace DorskExtension::Common {

void RecylableObject::Spawned()
{
    isAvailabe = true;
    if (isAutoRecyle) StartCoroutine(AutoRecycle());
    OnSpawn();
}

void RecylableObject::Recyle()
{
    if (!isAvailabe) return;
    // Cleared before the hook, so an OnRecyle that calls Recyle() again returns at once instead of
    // recursing.
    isAvailabe = false;
    OnRecyle();
    if (PoolObjects* pool = PoolObjects::Ins()) {
        pool->DestroyObject(this);
    } else {
        engine::Log::Error("No object pool to take back '" + originalName + "'");
    }
}

engine::Routine RecylableObject::AutoRecycle()
{
    co_await engine::WaitForSeconds(timeAutoRecyle);
    Recyle();
}

}  // namespace DorskExtension::Common
