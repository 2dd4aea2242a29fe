#pragma once

#include <string>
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

}  // namespace engine
