#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

// What a ray or sphere cast met. point and normal are in world space; distance is measured from the
// cast's origin along its (normalised) direction, in world units.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.f};
    Vector3 normal{0.f};
    float distance = 0.f;

    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

}  // namespace engine
