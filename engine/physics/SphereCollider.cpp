/*
 * Keeps the sphere's radius non-negative, calls ShapeChanged on every set and describes the sphere
 * in unscaled local units.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius)
{
    radius_ = std::fabs(radius);
    ShapeChanged();
}

detail::ColliderShape SphereCollider::shape() const
{
    return detail::ColliderShape{.kind = detail::ColliderShape::Kind::Sphere, .radius = radius_};
}

}  // namespace engine
