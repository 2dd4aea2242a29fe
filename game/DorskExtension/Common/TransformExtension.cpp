/*
 * Changes one component of a position, scale or rotation by reading the whole value, replacing
 * that component and writing the result back. The other helpers space children evenly around their
 * parent, measure a navigation path and build a fan of directions about the vertical axis. Nothing
 * is kept between calls, so each one works from the transform as it stands at that moment.
 */
#include "game/DorskExtension/Common/TransformExtension.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshPath.h"

namespace DorskExtension {

void TransformExtension::SetXPos(engine::Transform& trans, float x)
{
    engine::Vector3 p = trans.position();
    trans.SetPosition({x, p.y, p.z});
}

void TransformExtension::SetYPos(engine::Transform& trans, float y)
{
    engine::Vector3 p = trans.position();
    trans.SetPosition({p.x, y, p.z});
}

void TransformExtension::SetZPos(engine::Transform& trans, float z)
{
    engine::Vector3 p = trans.position();
    trans.SetPosition({p.x, p.y, z});
}

void TransformExtension::SetZLocalPos(engine::Transform& trans, float z)
{
    engine::Vector3 p = trans.localPosition();
    trans.SetLocalPosition({p.x, p.y, z});
}

void TransformExtension::SetXLocalScale(engine::Transform& trans, float value)
{
    engine::Vector3 s = trans.localScale();
    trans.SetLocalScale({value, s.y, s.z});
}

void TransformExtension::SetYLocalScale(engine::Transform& trans, float value)
{
    engine::Vector3 s = trans.localScale();
    trans.SetLocalScale({s.x, value, s.z});
}

void TransformExtension::SetZLocalScale(engine::Transform& trans, float value)
{
    engine::Vector3 s = trans.localScale();
    trans.SetLocalScale({s.x, s.y, value});
}

void TransformExtension::SetZEulerAngle(engine::Transform& trans, float value)
{
    engine::Vector3 e = trans.eulerAngles();
    trans.SetEulerAngles({e.x, e.y, value});
}

void TransformExtension::SetZRotation(engine::Transform& trans, float value)
{
    engine::Quaternion q = trans.rotation();
    // The value is a quaternion component, not an angle: on an unrotated transform, 1 gives (0, 0,
    // 1, 1), which normalises to about (0, 0, 0.71, 0.71), a turn of 90 degrees about Z.
    q.z = value;
    // SetRotation normalises, which a raw component write would otherwise break.
    trans.SetRotation(q);
}

void TransformExtension::SortChild(engine::Transform& target, float distance, bool isHorizontal)
{
    const int count = target.childCount();
    // There is one gap fewer than there are children: three children at distance 2 span 4, so a
    // row places them at -2, 0 and 2, and a column at 2, 0 and -2. A single child lands on 0, and
    // with no children the loop does not run.
    const float total = static_cast<float>(count - 1) * distance;
    float start = isHorizontal ? -0.5f * total : 0.5f * total;
    for (engine::Transform* child : target.children()) {
        float z = child->localPosition().z;
        child->SetLocalPosition(isHorizontal ? engine::Vector3(start, 0.f, z)
                                             : engine::Vector3(0.f, start, z));
        start += isHorizontal ? distance : -distance;
    }
}

float TransformExtension::TotalNavmeshPathMagnitude(const engine::Transform& target,
                                                    engine::Vector3 destination)
{
    engine::NavMeshPath path;
    engine::NavMesh::CalculatePath(target.position(), destination, engine::NavMesh::AllAreas, path);
    return engine::NavMesh::PathLength(path);
}

std::vector<engine::Vector3> TransformExtension::GetConeDirectionVectors(const engine::Transform& trans,
                                                                         float catchAngle, int numOfRay)
{
    std::vector<engine::Vector3> directions;
    GetConeDirectionVectors(trans, catchAngle, numOfRay, directions);
    return directions;
}

void TransformExtension::GetConeDirectionVectors(const engine::Transform& trans, float catchAngle,
                                                 int numOfRay, std::vector<engine::Vector3>& out)
{
    out.clear();
    const engine::Vector3 forward = trans.forward();
    // Turning about the world's up axis leaves the vertical part of forward unchanged, so a tilted
    // object gives a fan in which each direction has that same rise or drop.
    auto turned = [&](float degrees) { return engine::AngleAxis(degrees, engine::Vector3Up) * forward; };
    out.push_back(turned(-catchAngle));
    out.push_back(turned(catchAngle));
    // With catchAngle 30 and numOfRay 3, the edges -30 and 30 are already in the list and steps of
    // 20 add -10, 10 and 30. Starting at 1 avoids repeating the left edge, and a count of 0 or
    // less never reaches the division.
    for (int i = 1; i <= numOfRay; ++i) {
        out.push_back(
            turned(-catchAngle + (2.f * catchAngle / static_cast<float>(numOfRay)) * static_cast<float>(i)));
    }
}

}  // namespace DorskExtension
