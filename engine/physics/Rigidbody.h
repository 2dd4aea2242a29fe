#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct ColliderEntry;
}

// How AddForce reads its vector.
enum class ForceMode {
    Force,           // newtons, applied over the next fixed step
    Acceleration,    // m/s^2 over the next fixed step, whatever the mass
    Impulse,         // N*s, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

// Puts its object under the physics simulation. The body takes its shape from the first enabled
// collider on the same object (other colliders of the object and of its children move with it and
// never collide with it). Without an enabled collider on its object there is nothing to simulate.
//
// A dynamic body (not kinematic) is moved by gravity, forces and contacts, and its pose is written back
// to the transform after every fixed step; setting the transform teleports it. A kinematic body
// follows its transform and pushes dynamic bodies without being pushed. Dynamic bodies use continuous
// detection: a body that moves more than its own thickness in one step is swept as a sphere, so it
// stops at thin walls, and the colliders it swept through report their trigger entries.
// Bodies never sleep.
class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    // Kilograms, > 0 (smaller values are refused with an error); default 1.
    float mass() const { return mass_; }
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    // Turning kinematic on stops the body: its velocities become zero.
    void SetIsKinematic(bool kinematic);
    // Default true; gravity is PhysicsWorld::gravity().
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Contacts and torques never turn the body; default false.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // m/s in world space; always zero while kinematic.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    // rad/s in world space.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    // Ignored while kinematic.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    // The object's world pose. Setting them teleports the body.
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    // Moves to the pose at the next fixed step (the usual way to drive a kinematic body).
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // Re-applies mass, gravity and kinematic state to the Bullet body, if there is one.
    void Refresh();

    float mass_ = 1.f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    // Held while no Bullet body exists, handed over when one is made.
    Vector3 velocity_{0.f};
    Vector3 angularVelocity_{0.f};
    std::optional<Vector3> pendingPosition_;
    std::optional<Quaternion> pendingRotation_;
    PhysicsWorld* physics_ = nullptr;        // set while enabled
    detail::ColliderEntry* body_ = nullptr;  // the collider entry that simulates it
};

}  // namespace engine
