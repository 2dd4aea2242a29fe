#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box centred on center, size in local units (default 1 x 1 x 1), rotated and scaled with its object.
class BoxCollider final : public Collider {
public:
    Vector3 size() const { return size_; }
    // Negative components are taken as their magnitude.
    void SetSize(Vector3 size);

    detail::ColliderShape shape() const override;

private:
    Vector3 size_{1.f};
};

}  // namespace engine
