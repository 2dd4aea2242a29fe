#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
}

// The player's aim on two axes: a drag changes the target angles (pitch clamped, yaw free), and every
// frame the two rotators ease towards them by a fixed factor per frame times the time scale, so the
// aim stands still while the game is paused.
class PlayerRotatorTavrin : public engine::Behaviour {
public:
    void Update() override;

    // Target pitch, yaw and z back to 0.
    void ResetAngle() { targetAngle = engine::Vector3(0.f); }
    // Level, looking along `yaw` degrees at once (a new start, not a turn).
    void SnapTo(float yaw);
    // Pixels of drag: pitch -= changeSpeed x dy (dragging up looks up), clamped to
    // [minXAngle, maxXAngle]; yaw += changeSpeed x dx, unbounded.
    void OnChangeRotationInput(engine::Vector2 deltaPosition);

    engine::Vector3 TargetAngle() const { return targetAngle; }

    // --- scene values ---
    engine::Transform* horizontalRotator = nullptr;  // yaw, in world space
    engine::Transform* verticalRotator = nullptr;    // pitch, in its parent's space
    float rotationSpeed = 0.25f;                     // interpolation factor per frame
    float changeSpeed = 0.15f;                       // degrees per pixel of drag
    float thresold = 0.05f;                          // degrees
    float minXAngle = -40.f;
    float maxXAngle = 40.f;

private:
    engine::Vector3 targetAngle{0.f};
};
