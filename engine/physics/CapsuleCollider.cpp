/*
 * Keeps a capsule's radius, height and axis, and flags the shape as changed after each accepted
 * value so that the next physics sync builds it again.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius)
{
    radius_ = std::fabs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    height_ = std::fabs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis)
{
    // A refused axis leaves direction and change counters alone; PhysicsWorld uses the stored axis
    // to index the scale vector.
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider::SetDirection: axis " + std::to_string(axis) + " is not 0, 1 or 2");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

detail::ColliderShape CapsuleCollider::shape() const
{
    return detail::ColliderShape{.kind = detail::ColliderShape::Kind::Capsule,
                                 .radius = radius_,
                                 .height = height_,
                                 .direction = direction_};
}

}  // namespace engine
