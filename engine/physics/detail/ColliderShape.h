#pragma once

#include "engine/math/Math.h"

namespace engine::detail {

// The geometry of a collider in its object's local units, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 size{1.f};    // box: full size
    float radius = 0.5f;  // sphere and capsule
    float height = 2.f;   // capsule: total height, caps included
    int direction = 1;    // capsule: 0 = X, 1 = Y, 2 = Z
};

}  // namespace engine::detail
