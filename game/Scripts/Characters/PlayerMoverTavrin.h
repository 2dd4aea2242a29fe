#pragma once

#include "game/Scripts/Characters/NavMeshAgentControllerTavrin.h"

namespace engine {
class Transform;
}

// The player's walking: the stick or keys push along mainBody's forward and right at the current
// speed, and the navigation agent keeps the player on the mesh and out of obstacles. Pushes are not
// normalised: a diagonal of (1, 1) walks faster than a straight one.
class PlayerMoverTavrin : public NavMeshAgentControllerTavrin {
public:
    // baseMovementSpeed + speedIncrease x the stored move-speed level.
    void ResetMovementSpeed();
    // One frame of walking: (forward x ver + right x hor) x speed x the frame's game time.
    void OnChangeMovementInput(float hor, float ver);

    float CurrentMovementSpeed() const { return currentMovementSpeed; }

    // --- scene values ---
    engine::Transform* mainBody = nullptr;
    float baseMovementSpeed = 10.f;  // units per second at level 0
    float speedIncrease = 0.5f;      // per level

private:
    float currentMovementSpeed = 10.f;
};
