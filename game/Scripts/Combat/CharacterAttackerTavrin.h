#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"

class CharacterTavrin;
class IAttackableObjectTavrin;

// The part of a character's model (or of a pack weapon) that finds what can be hit.
//
// While active it scans every physics step (DetectAttack from FixedUpdate, so never at time scale 0)
// along rays or within a sphere restricted to attackLayer, and raises OnAttackableObjectInRange for each
// attackable object it reaches. The owner decides whether to start a swing; at the swing's strike
// moment (the model's "Attack" animation event, on the frame update) it calls Attack().
//
// A ray reports only the first collider it meets, and every mask an owner sets includes the obstacle
// layer, so walls stop rays.
class CharacterAttackerTavrin : public engine::Behaviour {
public:
    // Every physics step while active: DetectAttack().
    void FixedUpdate() override;

    // Scanning on or off; off when created.
    void Active(bool isActive) { isActiving = isActive; }
    bool IsActiving() const { return isActiving; }

    // Development drawing of what the attacker probes. There is no scene editor view to draw into, so
    // the attackers draw nothing.
    virtual void DrawDebug() = 0;
    // One scan; called every physics step while active.
    virtual void DetectAttack() = 0;
    // The strike, called by the owner at the swing's hit moment.
    virtual void Attack() = 0;
    // May be null (no character credited with the blows).
    virtual void SetOwner(CharacterTavrin* newOwner);
    // One physics ray from this object's position along direction (need not be unit length), `range`
    // units, against attackLayer. When the first collider hit has the tag "Attackable" and its object
    // carries an IAttackableObjectTavrin whose CanAttack() is true, the in-range callback is raised with
    // it and it is returned; otherwise null and nothing raised.
    virtual IAttackableObjectTavrin* Raycast(engine::Vector3 direction);
    // False when nothing on attackLayer but obstacles has a collider within range: no ray of this
    // attacker can then reach a target, so a scan may skip its rays.
    bool AnyTargetInReach() const;
    // Forgets the state of a swing in progress; the base has none.
    virtual void ResetState() {}

    // attackLayer becomes the union of 1 << (layer mod 32) over the list; an empty list clears it.
    void SetLayer(std::span<const int> layers);
    void SetLayer(std::initializer_list<int> layers)
    {
        SetLayer(std::span<const int>(layers.begin(), layers.size()));
    }

    // Null when none was set or it has been destroyed.
    CharacterTavrin* Owner() const { return owner.Get(); }

    // --- template settings ---
    int32_t attackLayer = 0;  // layer mask: bit n for layer n
    float range = 1.f;        // world units: length of the rays or radius of the probe

    // Raised for every reachable attackable object found, from the physics step.
    engine::Signal<IAttackableObjectTavrin*> OnAttackableObjectInRange;

protected:
    engine::Ref<CharacterTavrin> owner;
    bool isActiving = false;
};
