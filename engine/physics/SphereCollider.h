#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of radius (local units, default 0.5) around center; scaled by the largest axis of the
// object's lossy scale.
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    // Negative values are taken as their magnitude.
    void SetRadius(float radius);

    detail::ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
