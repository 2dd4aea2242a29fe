/*
 * Keeps a box's size as magnitudes, flags each change for the next sync and hands out its
 * geometry.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(Vector3 size)
{
    size_ = glm::abs(size);
    ShapeChanged();
}

detail::ColliderShape BoxCollider::shape() const
{
    return detail::ColliderShape{.kind = detail::ColliderShape::Kind::Box, .size = size_};
}

}  // namespace engine
