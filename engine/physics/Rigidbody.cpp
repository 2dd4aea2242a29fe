/*
 * Holds a rigid body's settings and motion and passes them on to Bullet. body_ is the link: while
 * it carries a Bullet body, velocities are read from and written to that body, otherwise the held
 * members stand in for it. Changes to the settings end in Refresh, which does nothing until
 * OnEnable has set physics_. Poses go to the transform at once, except that MovePosition and
 * MoveRotation leave theirs pending while there is an entry.
 */
#include "engine/physics/Rigidbody.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/ColliderEntry.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

// OnDisable clears physics_, so the physics world is told here only when the component is
// destroyed while still enabled.
Rigidbody::~Rigidbody()
{
    if (physics_) physics_->RigidbodyChanged(*this, true);
}

void Rigidbody::SetMass(float mass)
{
    // Negated rather than written as mass <= 0 so that NaN is refused too. AddForce divides by
    // mass_, so zero must never be stored.
    if (!(mass > 0.f)) {
        Log::Error("Rigidbody::SetMass: " + std::to_string(mass) + " kg is not above 0; kept " +
                   std::to_string(mass_));
        return;
    }
    mass_ = mass;
    Refresh();
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    if (kinematic == isKinematic_) return;
    if (kinematic) {
        // Captured now so the rebuild below does not hand the old motion back.
        velocity_ = Vector3(0.f);
        angularVelocity_ = Vector3(0.f);
        // Bullet's own velocities are cleared as well, because velocity() and angularVelocity()
        // prefer them to the held ones once the body is dynamic again.
        if (body_ && body_->body) {
            body_->body->setLinearVelocity(btVector3(0, 0, 0));
            body_->body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    isKinematic_ = kinematic;
    Refresh();
}

void Rigidbody::SetUseGravity(bool use)
{
    if (use == useGravity_) return;
    useGravity_ = use;
    Refresh();
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    if (freeze) angularVelocity_ = Vector3(0.f);
    Refresh();
}

Vector3 Rigidbody::velocity() const
{
    if (isKinematic_) return Vector3(0.f);
    return body_ && body_->body ? FromBt(body_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity)
{
    if (isKinematic_) return;
    if (body_ && body_->body) {
        body_->body->setLinearVelocity(ToBt(velocity));
        body_->body->activate(true);
    } else {
        velocity_ = velocity;
    }
}

Vector3 Rigidbody::angularVelocity() const
{
    if (isKinematic_) return Vector3(0.f);
    return body_ && body_->body ? FromBt(body_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity)
{
    if (isKinematic_ || freezeRotation_) return;
    if (body_ && body_->body) {
        body_->body->setAngularVelocity(ToBt(velocity));
        body_->body->activate(true);
    } else {
        angularVelocity_ = velocity;
    }
}

// With a Bullet body the impulse mode leaves the division by mass to Bullet; without one it is
// done here, so 10 N*s on 2 kg adds 5 m/s to velocity_. Force and Acceleration act over a step, so
// without a body they are dropped.
void Rigidbody::AddForce(Vector3 force, ForceMode mode)
{
    if (isKinematic_) return;
    btRigidBody* body = body_ ? body_->body : nullptr;
    if (!body) {
        // Without a Bullet body only the instant modes can take effect (on the held velocity).
        if (mode == ForceMode::Impulse) velocity_ += force / mass_;
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(ToBt(force)); break;
        // Multiplying by the mass cancels Bullet's division: 3 m/s^2 on 2 kg is applied as 6 N and
        // accelerates the body by 3 again.
        case ForceMode::Acceleration: body->applyCentralForce(ToBt(force * mass_)); break;
        case ForceMode::Impulse: body->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + ToBt(force));
            break;
    }
    body->activate(true);
}

Vector3 Rigidbody::position() const
{
    return transform().position();
}

void Rigidbody::SetPosition(Vector3 position)
{
    transform().SetPosition(position);
}

Quaternion Rigidbody::rotation() const
{
    return transform().rotation();
}

void Rigidbody::SetRotation(Quaternion rotation)
{
    transform().SetRotation(rotation);
}

// The pose is only stored while an entry exists, so a second call before the pending pose is taken
// replaces the first. Without an entry the transform moves at once.
void Rigidbody::MovePosition(Vector3 position)
{
    if (body_)
        pendingPosition_ = position;
    else
        transform().SetPosition(position);
}

void Rigidbody::MoveRotation(Quaternion rotation)
{
    if (body_)
        pendingRotation_ = rotation;
    else
        transform().SetRotation(rotation);
}

void Rigidbody::OnEnable()
{
    physics_ = &gameObject().world().Subsystem<PhysicsWorld>();
    physics_->RigidbodyChanged(*this, false);
}

void Rigidbody::OnDisable()
{
    if (!physics_) return;
    physics_->RigidbodyChanged(*this, true);
    physics_ = nullptr;
    // A move still pending is dropped, or it would be left over for the next time the component is
    // enabled.
    pendingPosition_.reset();
    pendingRotation_.reset();
}

void Rigidbody::Refresh()
{
    if (physics_) physics_->RefreshBody(*this);
}

}  // namespace engine
