#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around center: radius (default 0.5) and total height including both caps (default 2),
// along the local axis direction (0 = X, 1 = Y, the default, 2 = Z). The height scales with that
// axis of the lossy scale, the radius with the larger of the other two. A height below 2 * radius
// makes a sphere.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    // Values outside 0..2 are refused with an error.
    void SetDirection(int axis);

    detail::ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
