/*
 * Reuses spawned instances through one queue per template name. A spawn registers the template if
 * its name is new, takes the oldest usable waiting instance or instantiates a copy, places it and
 * calls Spawned(); DestroyObject later queues it under the name it was created with. The
 * waitingInPool flag prevents double queuing, and generation rises on both entering and leaving
 * the queue, which is what ends a PooledRef.
 */
#include "game/DorskExtension/Common/PoolObjects.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace DorskExtension::Common {

namespace {

// Destroyed at the end of this frame, with itself, its object or an ancestor.
bool IsGoing(const RecylableObject& instance)
{
    if (instance.IsDestroyRequested()) return true;
    for (const engine::Transform* t = &instance.transform(); t; t = t->parent()) {
        if (t->gameObject().IsDestroyRequested()) return true;
    }
    return false;
}

}  // namespace

void PoolObjects::AddToPool(const engine::PrefabRef& newObject)
{
    if (!newObject) return;
    // Only names are compared, so adding the very same template twice also logs this error; Spawn
    // avoids that by asking HasPrefabInPool first.
    if (!prefabPool.emplace(newObject->name, newObject).second) {
        engine::Log::Error("PoolObjects: a template named '" + newObject->name + "' is already registered");
    }
}

engine::PrefabRef PoolObjects::GetPrefab(const std::string& name) const
{
    auto it = prefabPool.find(name);
    return it == prefabPool.end() ? nullptr : it->second;
}

RecylableObject* PoolObjects::GetNewObject(const std::string& name)
{
    if (auto it = instantiatedObjects.find(name); it != instantiatedObjects.end()) {
        auto& waiting = it->second;
        while (!waiting.empty()) {
            RecylableObject* instance = waiting.front().Get();
            waiting.pop_front();
            // The entry is already popped, so a dead or dying instance leaves the queue for good
            // and is not examined again by the next spawn.
            if (!instance || IsGoing(*instance)) continue;
            instance->waitingInPool = false;
            ++instance->generation;
            instance->gameObject().SetActive(true);
            return instance;
        }
    }
    engine::PrefabRef prefab = GetPrefab(name);
    if (!prefab) return nullptr;
    engine::GameObject& copy = gameObject().world().Instantiate(*prefab);
    auto* instance = copy.GetComponent<RecylableObject>();
    if (!instance) {
        engine::Log::Error("PoolObjects: template '" + name + "' has no RecylableObject on its root");
        engine::Object::Destroy(&copy);
        return nullptr;
    }
    // DestroyObject queues the instance under this name, so it must equal the key that the next
    // GetNewObject call looks up.
    instance->SetOriginalName(name);
    ++createdCounts[name];
    return instance;
}

RecylableObject* PoolObjects::SpawnObject(const engine::PrefabRef& prefab, engine::Vector3 position)
{
    return Spawn(prefab, nullptr, false, &position);
}

RecylableObject* PoolObjects::SpawnObject(const engine::PrefabRef& prefab, engine::Transform* parent)
{
    return Spawn(prefab, parent, true, nullptr);
}

RecylableObject* PoolObjects::Spawn(const engine::PrefabRef& prefab, engine::Transform* parent,
                                    bool useParent, const engine::Vector3* position)
{
    if (!prefab) {
        engine::Log::Error("PoolObjects: spawn without a template");
        return nullptr;
    }
    if (!HasPrefabInPool(prefab->name)) AddToPool(prefab);
    RecylableObject* instance = GetNewObject(prefab->name);
    if (!instance) return nullptr;
    engine::Transform& transform = instance->transform();
    if (useParent && parent) transform.SetParent(parent, true);
    instance->gameObject().SetActive(true);
    if (position) {
        transform.SetPosition(*position);
    } else {
        transform.SetLocalPosition(engine::Vector3(0.f));
    }
    instance->Spawned();
    return instance;
}

void PoolObjects::DestroyObject(RecylableObject* obj)
{
    if (!obj || obj->waitingInPool || IsGoing(*obj)) return;
    // Set before the deactivation below, so a hand-back made by code which that deactivation runs
    // returns at the check above instead of queuing the object twice.
    obj->waitingInPool = true;
    obj->isAvailabe = false;
    // A fresh instance lives at generation 0, becomes 1 here and 2 when it is reused, so a
    // PooledRef that saw 0 matches neither the wait nor the next life.
    ++obj->generation;
    instantiatedObjects[obj->OriginalName()].emplace_back(obj);
    obj->gameObject().SetActive(false);
    obj->transform().SetParent(&transform(), true);
}

size_t PoolObjects::WaitingCount(const std::string& name) const
{
    auto it = instantiatedObjects.find(name);
    if (it == instantiatedObjects.end()) return 0;
    size_t count = 0;
    for (const auto& waiting : it->second) {
        // Applies the same test as GetNewObject but leaves dead entries in the queue, so the count
        // can be lower than the queue's size.
        if (const RecylableObject* instance = waiting.Get(); instance && !IsGoing(*instance)) ++count;
    }
    return count;
}

}  // namespace DorskExtension::Common
