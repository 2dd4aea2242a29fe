#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/detail/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderEntry;
}

// A shape on a scene object that rays, overlaps, triggers and rigid bodies see.
//
// The shape follows the object's world position, rotation and lossy scale; center is an offset in the
// object's local space. Its layer is the object's layer at the moment of each query or step. A
// collider that is disabled, or whose object is not active in the hierarchy, is out of the physics
// world entirely: no query, contact or trigger sees it.
//
// A trigger has no contact response: it reports OnTriggerEnter to the behaviours of both objects when
// another collider starts to overlap it (no rigid body needed on either side), once per entry.
class Collider : public Behaviour {
public:
    ~Collider() override;

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // The rigid body on this object or the nearest ancestor, or null.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape; an empty box at the object's position while the
    // collider is out of the physics world.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

    // The geometry in local units before scale.
    virtual detail::ColliderShape shape() const = 0;

protected:
    Collider() = default;
    // Subclasses call this after any change of their geometry.
    void ShapeChanged()
    {
        ++shapeVersion_;
        ++shapeChanges_;
    }

private:
    friend class PhysicsWorld;

    Vector3 center_{0.f};
    bool isTrigger_ = false;
    uint32_t shapeVersion_ = 0;
    // Every shape or trigger change of any collider, so the physics world can skip syncing when
    // neither this nor any transform changed.
    static inline uint64_t shapeChanges_ = 0;
    PhysicsWorld* physics_ = nullptr;         // set while registered
    detail::ColliderEntry* entry_ = nullptr;  // its Bullet object while registered
};

}  // namespace engine
