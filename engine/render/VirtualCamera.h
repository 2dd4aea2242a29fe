#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

// Where a camera would be: position, rotation and vertical field of view in degrees.
struct CameraPose {
    Vector3 position{0.f};
    Quaternion rotation = QuaternionIdentity;
    float fieldOfView = 60.f;
};

// A camera placement the CameraBlender on the main camera can take over. The live one is the enabled
// virtual camera with the highest priority; among equals, the one enabled last.
//
// Pose: with a follow target, the position is the target's position plus followOffset expressed in
// the target's axes; without one, this object's own position. Rotation: towards the lookAt target
// when it is set and not at the camera's position; otherwise the follow target's rotation when
// following (a first-person anchor); otherwise this object's rotation. Re-targeting takes effect at
// once, with no blend.
class VirtualCamera final : public Behaviour {
public:
    Transform* follow() const { return follow_.Get(); }
    void SetFollow(Transform* target) { follow_ = target; }
    Transform* lookAt() const { return lookAt_.Get(); }
    void SetLookAt(Transform* target) { lookAt_ = target; }
    Vector3 followOffset() const { return offset_; }
    void SetFollowOffset(Vector3 offset) { offset_ = offset; }
    // Default 10.
    int priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    // Degrees, default 60.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = Clamp(degrees, 1.f, 179.f); }

    CameraPose State() const;
    // Grows each time the camera is enabled; ties between priorities go to the latest.
    uint64_t activationSerial() const { return activationSerial_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    Vector3 offset_{0.f};
    int priority_ = 10;
    float fieldOfView_ = 60.f;
    uint64_t activationSerial_ = 0;
};

}  // namespace engine
