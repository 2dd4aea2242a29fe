#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/DorskExtension/Common/RecylableObject.h"

class PetDataTavrin;
class PetModelTavrin;

// A cosmetic companion trailing a character in a straight line (no navigation mesh): it sets off when
// it is farther than allowedDistance from its target and rests once closer than targerDistance. Between
// the two it keeps what it was doing. Distances are straight lines in 3D.
class PetTavrin : public DorskExtension::Common::RecylableObject {
public:
    // Every frame, once set up and while the target exists: Move() when moving, else CheckMove().
    void Update() override;

    // Follows target with the model of data, placed at the target offset by up to 1 unit on X and Z.
    // Without data the pet keeps no model and stays idle.
    void Setup(engine::Transform* target, std::shared_ptr<PetDataTavrin> data);
    void CheckMove();
    void Move();

    bool IsMoving() const { return isMoving; }
    bool IsSettedUp() const { return isSettedUp; }
    PetModelTavrin* Model() const { return model.Get(); }
    engine::Transform* FollowerTarget() const { return followerTarget.Get(); }

    // --- template settings ---
    float targerDistance = 2.f;
    float allowedDistance = 5.f;
    float followSpeed = 6.f;  // units per second

private:
    engine::Ref<engine::Transform> followerTarget;
    float curDistance = 0.f;
    engine::Ref<PetModelTavrin> model;
    bool isMoving = false;
    bool isSettedUp = false;
};
