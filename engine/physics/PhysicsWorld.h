#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

// The world's physics scene on Bullet: every live collider as a Bullet object, rigid bodies, the
// 32 x 32 layer collision matrix, queries and trigger entries. Reach it through
// World::Subsystem<PhysicsWorld>() or the Physics facade.
//
// Once per fixed step (a FixedStep system, so never while the time scale is 0) it:
//   1. applies MovePosition/MoveRotation, then pushes the poses of colliders whose transforms changed;
//   2. steps the dynamics by the fixed delta time;
//   3. writes the poses of dynamic bodies back to their transforms;
//   4. finds the collider pairs with at least one trigger that overlap now (or that a fast body swept
//      through) and did not at the end of the previous step;
//   5. delivers OnTriggerEnter(other) to the enabled behaviours of both objects, from the frame,
//      after every Bullet call of the step has returned.
// Queries first push any transform change made since, so they always see the current poses.
//
// Layer collision matrix: both contacts and trigger entries are filtered by it, read at each step, so
// layer and matrix changes apply at once. Queries use only their layer mask.
class PhysicsWorld : public WorldSubsystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One step of dt seconds (the frame calls it with Time::fixedDeltaTime()); dt <= 0 does nothing.
    void Step(float dt);
    // Pushes every changed transform into Bullet; queries call it themselves.
    void SyncTransforms();

    // The closest non-trigger collider on layerMask along the ray. direction need not be unit length
    // (a zero direction finds nothing); maxDistance may be infinite. A ray that starts inside a
    // collider does not report that collider.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask);
    // Every non-trigger collider the ray crosses, nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask);
    // The first non-trigger collider a sphere of radius meets moving from origin along direction.
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                    int layerMask);
    // Every live collider on layerMask whose shape touches or intersects the sphere, triggers included,
    // in creation order (ascending instance id). A negative radius finds nothing.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask);
    // Whether any solid (non-trigger) live collider on layerMask has bounds that reach into the box
    // around the sphere: a cheap test that allocates nothing, true whenever a ray or sweep of that
    // length from the centre could hit something on the mask (and sometimes when none can).
    bool AnySolidBoundsNear(Vector3 center, float radius, int layerMask);

    // Layers 0..31; other values are refused with an error. Symmetric.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // m/s^2; default (0, -9.81, 0).
    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);

    // Colliders currently in the Bullet world.
    size_t colliderCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // A rigid body was enabled, or is leaving (disabled or destroyed).
    void RigidbodyChanged(Rigidbody& rigidbody, bool leaving);
    // Rebuilds a body after its mass, kinematic or gravity settings changed.
    void RefreshBody(Rigidbody& rigidbody);
    Bounds BoundsOf(const Collider& collider);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
