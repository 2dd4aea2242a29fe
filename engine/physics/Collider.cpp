/*
 * Ties a collider to the physics world: enabling registers it, and disabling or destroying it
 * takes it out. The setters store a value and bump change counters, which the physics world
 * compares at its next sync.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider()
{
    // Normally OnDisable has already left the world; this covers teardown paths that skip it.
    if (physics_) physics_->Unregister(*this);
}

void Collider::SetCenter(Vector3 center)
{
    center_ = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger)
{
    // Writing the same value again must not bump the counters, or it would cost a needless sync.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const
{
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const
{
    if (physics_) return physics_->BoundsOf(*this);
    return Bounds{transform().position(), Vector3(0.f)};
}

void Collider::OnEnable()
{
    gameObject().world().Subsystem<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable()
{
    if (physics_) physics_->Unregister(*this);
}

}  // namespace engine
