#pragma once

#include <deque>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/DorskExtension/Common/RecylableObject.h"
#include "game/DorskExtension/Common/Singleton.h"

namespace DorskExtension::Common {

// The object pool: per template name, the template and a first-in-first-out queue of inactive
// instances. Templates are told apart by name alone. Waiting instances are inactive children of the
// pool's object; the pool never destroys them. The queue holds handles: an instance destroyed while
// waiting (or handed back on its way out) is skipped, never handed out, and an instance waits at most
// once, so no two owners share one object.
class PoolObjects final : public Singleton<PoolObjects> {
public:
    bool HasPrefabInPool(const std::string& name) const { return prefabPool.count(name) > 0; }
    // Registers the template under its name; a second template of the same name is refused.
    void AddToPool(const engine::PrefabRef& newObject);
    engine::PrefabRef GetPrefab(const std::string& name) const;
    // A waiting instance (activated), else a fresh copy at the scene root; null when the name has
    // neither, or when the template's root carries no RecylableObject.
    RecylableObject* GetNewObject(const std::string& name);

    // Placed at a world position; the parent is left as it is.
    RecylableObject* SpawnObject(const engine::PrefabRef& prefab, engine::Vector3 position);
    // Under the parent (when given) at local position zero.
    RecylableObject* SpawnObject(const engine::PrefabRef& prefab, engine::Transform* parent);
    template <class T>
    T* SpawnObject(const engine::PrefabRef& prefab, engine::Transform* parent);
    template <class T>
    T* SpawnObject(const engine::PrefabRef& prefab, engine::Vector3 position, engine::Transform* parent);

    // Hands an instance back: queued, deactivated (which stops its routines), moved under the pool.
    // An instance already waiting, or one being destroyed, is left as it is.
    void DestroyObject(RecylableObject* obj);

    // Instances of that name that the next spawns can hand out.
    size_t WaitingCount(const std::string& name) const;
    // Instances made so far per template name: as the pool makes one only when none waits, this is
    // the most that were out at once. Growing from match to match means instances are not handed back.
    const std::map<std::string, size_t>& CreatedCounts() const { return createdCounts; }

private:
    RecylableObject* Spawn(const engine::PrefabRef& prefab, engine::Transform* parent, bool useParent,
                           const engine::Vector3* position);

    std::unordered_map<std::string, engine::PrefabRef> prefabPool;
    std::unordered_map<std::string, std::deque<engine::Ref<RecylableObject>>> instantiatedObjects;
    std::map<std::string, size_t> createdCounts;
};

template <class T>
T* PoolObjects::SpawnObject(const engine::PrefabRef& prefab, engine::Transform* parent)
{
    RecylableObject* instance = Spawn(prefab, parent, true, nullptr);
    return instance ? instance->gameObject().GetComponent<T>() : nullptr;
}

template <class T>
T* PoolObjects::SpawnObject(const engine::PrefabRef& prefab, engine::Vector3 position,
                            engine::Transform* parent)
{
    RecylableObject* instance = Spawn(prefab, parent, true, &position);
    return instance ? instance->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace DorskExtension::Common
