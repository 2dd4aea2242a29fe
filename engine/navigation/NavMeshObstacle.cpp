/*
 * Keeps agents out of a box that follows its object. Enabling registers the obstacle with the
 * world's NavMeshWorld and disabling removes it. FootprintOf flattens the box to a rectangle grown
 * by a radius, worked out from the current transform on each call, and PushOut uses it to shift a
 * point to the nearer side.
 */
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

bool NavMeshObstacle::Footprint::Contains(Vector3 point) const
{
    const Vector3 offset(point.x - center.x, 0.f, point.z - center.z);
    // Strict, so a point exactly on a side is outside, in line with PushOut, which leaves such a
    // point alone.
    return std::abs(glm::dot(offset, across)) < halfAcross && std::abs(glm::dot(offset, along)) < halfAlong;
}

std::array<Vector3, 4> NavMeshObstacle::Footprint::Corners() const
{
    const Vector3 base(center.x, bottom, center.z);
    const Vector3 x = across * halfAcross;
    const Vector3 z = along * halfAlong;
    return {base - x - z, base + x - z, base + x + z, base - x + z};
}

bool NavMeshObstacle::FootprintOf(float radius, Footprint& footprint) const
{
    const Matrix4 world = transform().localToWorldMatrix();
    const Vector3 middle(world * Vector4(center_, 1.f));
    const float halfHeight = 0.5f * size_.y * glm::length(Vector3(world[1]));
    // The object's x and z axes with their height dropped; their flat lengths serve as the scale
    // seen from above. Size 1, scale 2 and radius 0.5 give a half width of 1.5.
    Vector3 across(world[0].x, 0.f, world[0].z);
    Vector3 along(world[2].x, 0.f, world[2].z);
    const float scaleAcross = glm::length(across);
    const float scaleAlong = glm::length(along);
    // An axis with no flat length, from a zero scale or from standing upright, has no direction to
    // divide out. The footprint is left unwritten.
    if (scaleAcross < 1e-6f || scaleAlong < 1e-6f) return false;
    footprint.center = middle;
    footprint.across = across / scaleAcross;
    footprint.along = along / scaleAlong;
    footprint.halfAcross = 0.5f * size_.x * scaleAcross + radius;
    footprint.halfAlong = 0.5f * size_.z * scaleAlong + radius;
    footprint.bottom = middle.y - halfHeight;
    footprint.top = middle.y + halfHeight;
    return true;
}

Vector3 NavMeshObstacle::PushOut(Vector3 point, float radius, float height) const
{
    Footprint box;
    if (!FootprintOf(radius, box)) return point;
    // Just touching counts as clear: a body standing exactly on the top is not pushed.
    if (point.y >= box.top || point.y + height <= box.bottom) return point;
    const Vector3 offset(point.x - box.center.x, 0.f, point.z - box.center.z);
    float x = glm::dot(offset, box.across);
    float z = glm::dot(offset, box.along);
    const float inAcross = box.halfAcross - std::abs(x);
    const float inAlong = box.halfAlong - std::abs(z);
    if (inAcross <= 0.f || inAlong <= 0.f) return point;
    // Out through the nearer side, so that a push at a slant keeps its sideways part: a slide.
    if (inAcross < inAlong)
        x = std::copysign(box.halfAcross, x);
    else
        z = std::copysign(box.halfAlong, z);
    const Vector3 out = box.center + box.across * x + box.along * z;
    return {out.x, point.y, out.z};
}

}  // namespace engine
