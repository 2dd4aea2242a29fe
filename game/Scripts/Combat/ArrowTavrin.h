#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/DorskExtension/Common/RecylableObject.h"

namespace engine {
class BoxCollider;
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine
class CharacterTavrin;

// A pooled arrow. Needs a Rigidbody and a BoxCollider on its own object.
//
// Flying state (from its first enabling, and again at every Shoot): a dynamic body whose collider is a
// trigger. The physics sweeps fast bodies, so at any speed it stops at the first solid collider it
// meets within a step rather than passing through it.
// - Entering a collider tagged "Attackable" whose object (or a parent) carries an
//   IAttackableObjectTavrin: that object gets BeAttacked(shooter, Kill) and the arrow goes back to the
//   pool. Never the shooter itself, and never the shooter's team: a character on the shooter's layer
//   (hiders and seekers are told apart by their layers) is flown through.
// - Entering a collider tagged "Wall": the body turns kinematic and the collider solid, so the arrow
//   sticks where it hit until its automatic recycling or its next Shoot.
class ArrowTavrin : public DorskExtension::Common::RecylableObject {
public:
    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Stores the shooter (may be null); flying state; the rotation of startPosition; velocity zero;
    // then `force` as one impulse (N*s). The position is the caller's (the pool places the arrow).
    void Shoot(CharacterTavrin* shooter, const engine::Transform& startPosition, engine::Vector3 force);

    CharacterTavrin* Owner() const { return owner.Get(); }
    bool IsFlying() const { return isFlying; }
    engine::Rigidbody* Body() const { return rb; }
    engine::BoxCollider* Box() const { return bx; }

private:
    void SetFlying();
    void Stick();
    // The shooter, or one of its team.
    bool IsShooterSide(const engine::Collider& other) const;

    engine::Rigidbody* rb = nullptr;
    engine::BoxCollider* bx = nullptr;
    engine::Ref<CharacterTavrin> owner;
    bool hasOwner = false;
    int ownerLayer = 0;  // the shooter's layer when it shot: its team
    bool firstEnable = true;
    bool isFlying = false;
};
