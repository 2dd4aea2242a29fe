#pragma once

#include "engine/math/Math.h"

namespace engine {

// An axis-aligned box in world units, stored as its centre and half size.
struct Bounds {
    Vector3 center{0.f};
    Vector3 extents{0.f};

    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Points on the surface count as inside.
    bool Contains(Vector3 point) const
    {
        Vector3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& other) const
    {
        Vector3 d = glm::abs(other.center - center);
        Vector3 reach = extents + other.extents;
        return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
    }
};

}  // namespace engine
