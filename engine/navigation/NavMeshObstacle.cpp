#include "engine/navigation/NavMeshObstacle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshWorld.h"

namespace engine {

void NavMeshObstacle::OnEnable()
{
    navigation_ = &gameObject().world().Subsystem<NavMeshWorld>();
    navigation_->AddObstacle(*this);
}

void NavMeshObstacle::OnDisable()
{
    if (navigation_) navigation_->RemoveObstacle(*this);
    navigation_ = nullptr;
}

Vector3 NavMeshObstacle::PushOut(Vector3 point, float radius, float height) const
{
    const Matrix4 world = transform().localToWorldMatrix();
    const Vector3 middle(world * Vector4(center_, 1.f));
    const float halfHeight = 0.5f * size_.y * glm::length(Vector3(world[1]));
    if (point.y >= middle.y + halfHeight || point.y + height <= middle.y - halfHeight) return point;
    // The box's sides seen from above: its object's x and z axes laid flat.
    Vector3 across(world[0].x, 0.f, world[0].z);
    Vector3 along(world[2].x, 0.f, world[2].z);
    const float scaleAcross = glm::length(across);
    const float scaleAlong = glm::length(along);
    if (scaleAcross < 1e-6f || scaleAlong < 1e-6f) return point;
    across /= scaleAcross;
    along /= scaleAlong;
    const float halfAcross = 0.5f * size_.x * scaleAcross + radius;
    const float halfAlong = 0.5f * size_.z * scaleAlong + radius;
    const Vector3 offset(point.x - middle.x, 0.f, point.z - middle.z);
    float x = glm::dot(offset, across);
    float z = glm::dot(offset, along);
    const float inAcross = halfAcross - std::abs(x);
    const float inAlong = halfAlong - std::abs(z);
    if (inAcross <= 0.f || inAlong <= 0.f) return point;
    // Out through the nearer side, so that a push at a slant keeps its sideways part: a slide.
    if (inAcross < inAlong)
        x = std::copysign(halfAcross, x);
    else
        z = std::copysign(halfAlong, z);
    const Vector3 out = middle + across * x + along * z;
    return {out.x, point.y, out.z};
}

}  // namespace engine
