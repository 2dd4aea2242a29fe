#include "game/DorskExtension/Common/PoolObjects.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace DorskExtension::Common {

void PoolObjects::AddToPool(const engine::PrefabRef& newObject)
{
    if (!newObject) return;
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
    if (auto it = instantiatedObjects.find(name); it != instantiatedObjects.end() && !it->second.empty()) {
        RecylableObject* instance = it->second.front();
        it->second.pop_front();
        instance->gameObject().SetActive(true);
        return instance;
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
    instance->SetOriginalName(name);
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
    instance->OnSpawn();
    return instance;
}

void PoolObjects::DestroyObject(RecylableObject* obj)
{
    if (!obj) return;
    instantiatedObjects[obj->OriginalName()].push_back(obj);
    obj->gameObject().SetActive(false);
    obj->transform().SetParent(&transform(), true);
}

size_t PoolObjects::WaitingCount(const std::string& name) const
{
    auto it = instantiatedObjects.find(name);
    return it == instantiatedObjects.end() ? 0 : it->second.size();
}

}  // namespace DorskExtension::Common
