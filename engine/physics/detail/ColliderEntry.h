#pragma once

// Private to engine/physics: Bullet types never leave the engine.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::detail {

inline btVector3 ToBt(Vector3 v)
{
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(Quaternion q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBt(const btVector3& v)
{
    return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion FromBt(const btQuaternion& q)
{
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// The local values of one transform up a collider's parent chain, as last pushed to Bullet.
struct TransformLink {
    const Transform* transform = nullptr;
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    Vector3 scale{1.f};
};

// One live collider's Bullet side.
struct ColliderEntry {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    int id = 0;       // the collider's instance id: pair keys and a stable order
    size_t slot = 0;  // index in the world's list
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody when body is set
    btRigidBody* body = nullptr;
    Rigidbody* rigidbody = nullptr;  // the component this entry simulates
    Rigidbody* attached = nullptr;   // nearest live rigid body up the hierarchy
    std::vector<TransformLink> chain;
    uint64_t chainStamp = 0;  // Transform::changeCount() when the chain was taken
    uint32_t shapeVersion = 0;
    Vector3 scale{1.f};  // lossy scale the shape was built for
    bool trigger = false;
    float innerRadius = 0.f;  // half the thinnest extent: the swept sphere of continuous detection
    btVector3 previousOrigin{0, 0, 0};

    bool dynamic() const { return body && !body->isStaticOrKinematicObject(); }
};

inline ColliderEntry* EntryOf(const btCollisionObject* object)
{
    return object ? static_cast<ColliderEntry*>(object->getUserPointer()) : nullptr;
}

}  // namespace engine::detail
