#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Something attached to a scene object. Owned by the object; destroyed with it or by Object::Destroy.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Look-ups on the owning object, forwarded for brevity.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const;
    template <class T>
    T* GetComponentInParent() const;

    bool IsDestroyRequested() const { return destroyRequested_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool destroyRequested_ = false;
};

namespace detail {
// Whether a component of a given dynamic type is a T, learnt with one dynamic_cast per dynamic type
// and then kept: a failing dynamic_cast walks the hierarchy comparing type names as strings.
template <class T>
struct ComponentCastMemo {
    static inline std::unordered_map<const std::type_info*, bool> known;
};
}  // namespace detail

// dynamic_cast for components, answered from a table after the first question per dynamic type.
// Null in, null out. Look-ups on the main thread only.
template <class T>
T* ComponentCast(Component* component)
{
    using U = std::remove_cv_t<T>;
    if (!component) return nullptr;
    if constexpr (std::is_base_of_v<U, Component>) {
        return component;
    } else {
        const std::type_info* dynamicType = &typeid(*component);
        auto& known = detail::ComponentCastMemo<U>::known;
        auto it = known.find(dynamicType);
        if (it == known.end()) it = known.emplace(dynamicType, dynamic_cast<U*>(component) != nullptr).first;
        if (!it->second) return nullptr;
        // The same dynamic type was seen to be a U, so the downcast is sound; an interface beside
        // Component still needs the cross-cast.
        if constexpr (std::is_base_of_v<Component, U>) {
            return static_cast<U*>(component);
        } else {
            return dynamic_cast<U*>(component);
        }
    }
}
template <class T>
const T* ComponentCast(const Component* component)
{
    return ComponentCast<const T>(const_cast<Component*>(component));
}

}  // namespace engine
