#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Scripts/Combat/CharacterAttackerTavrin.h"

// A fan of rays in front of the attacker: everything it reaches is collected, step after step, and
// killed all at once at the strike.
//
// The fan: the forward direction turned about the world's vertical axis by -catchAngle, +catchAngle,
// then -catchAngle + (2 x catchAngle / numOfRay) x i for i = 1..numOfRay (numOfRay + 2 rays per step;
// only the two edges when numOfRay <= 0).
class ConeAttackerTavrin : public CharacterAttackerTavrin {
public:
    void DrawDebug() override {}
    // Casts the fan in order; each object found is kept under its GetID() unless that id is already
    // kept (the first reference stays). What is kept stays across steps until the strike or a reset.
    void DetectAttack() override;
    // Every kept object gets BeAttacked(owner, Kill), in the order it was first caught; the list is
    // then empty. An object that stopped being attackable meanwhile ignores the blow itself; one that
    // was destroyed meanwhile is skipped.
    void Attack() override;
    // Stores the owner and forgets what was caught.
    void SetOwner(CharacterTavrin* newOwner) override;
    void ResetState() override { catchedObject.clear(); }

    size_t CatchedCount() const { return catchedObject.size(); }
    bool HasCatched(int32_t id) const;

    // --- template settings ---
    float catchAngle = 30.f;  // degrees: half-width of the fan
    int numOfRay = 4;         // steps of the fan

private:
    struct Catched {
        int32_t id = 0;
        IAttackableObjectTavrin* object = nullptr;
        // The object's component, to notice one destroyed between the catch and the strike.
        engine::Ref<engine::Component> alive;
    };

    // Insertion order: the blows land in the order of the catches.
    std::vector<Catched> catchedObject;
    std::vector<engine::Vector3> directions;  // reused every step
};
