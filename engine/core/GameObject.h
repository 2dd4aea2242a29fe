#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

// A scene object: a name, an active flag, a layer, a tag, a Transform and owned components.
// Created through World::CreateGameObject or Instantiate; owned by the world; removed by Destroy.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // 0..31; values outside are refused with an error.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs Awake (first time) and OnEnable on the subtree that becomes active, all Awakes
    // before all OnEnables; deactivation runs OnDisable and stops the subtree's routines.
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    Scene* scene() const;

    // Adds a component constructed from the arguments. On an active object outside a scene build or
    // instantiation, a behaviour gets Awake and OnEnable before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first, this object included; inactive descendants are searched unless told otherwise.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool IsDestroyRequested() const { return destroyRequested_; }

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name, std::unique_ptr<Transform> transform);

    Component& Attach(std::unique_ptr<Component> component, uint8_t tickFlags);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool tornDown_ = false;       // its teardown has begun: nothing on it wakes, enables or starts a routine
    Scene* rootScene_ = nullptr;  // set while the object is a root
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    uint8_t flags = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) flags = Behaviour::TickFlagsOf<T>();
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...), flags));
}

template <class T>
T* GameObject::GetComponent() const
{
    for (const auto& component : components_) {
        if (auto* found = ComponentCast<T>(component.get())) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (auto* match = ComponentCast<T>(component.get())) found.push_back(match);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (Transform* child : transform_->children()) {
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy_) return found;
    for (T* match : GetComponents<T>()) found.push_back(match);
    for (Transform* child : transform_->children()) {
        for (T* match : child->gameObject().GetComponentsInChildren<T>(includeInactive))
            found.push_back(match);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const
{
    for (Transform* t = transform_; t; t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const
{
    return gameObject_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent() const
{
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
