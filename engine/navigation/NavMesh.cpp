/*
 * Forwards static navigation queries to the NavMeshWorld subsystem of the current world. Each
 * query looks the subsystem up afresh and, when there is none, fills its output with a definite
 * failure answer, so callers never see results left from an earlier call. PathLength needs no
 * world and works on the path alone.
 */
#include "engine/navigation/NavMesh.h"

#include <limits>

#include "engine/core/World.h"
#include "engine/navigation/NavMeshWorld.h"

namespace engine {
namespace {

// Null both when no world is current and when the world has no such subsystem, so callers handle
// the two cases alike.
const NavMeshWorld* Navigation()
{
    World* world = World::Current();
    return world ? world->FindSubsystem<NavMeshWorld>() : nullptr;
}

}  // namespace

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask)
{
    if (const NavMeshWorld* navigation = Navigation())
        return navigation->SamplePosition(source, hit, maxDistance, areaMask);
    hit = NavMeshHit{};
    hit.position = source;
    // An infinite distance keeps this miss from winning a nearest-hit comparison.
    hit.distance = std::numeric_limits<float>::infinity();
    return false;
}

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask)
{
    if (const NavMeshWorld* navigation = Navigation()) return navigation->Raycast(from, to, hit, areaMask);
    hit = NavMeshHit{};
    hit.position = from;
    // True means blocked, so without navigation a ray never reports a free way.
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path)
{
    if (const NavMeshWorld* navigation = Navigation())
        return navigation->CalculatePath(from, to, areaMask, path);
    path.Clear();
    return false;
}

bool NavMesh::Locate(Vector3 point, int areaMask, NavMeshLocation& location)
{
    if (const NavMeshWorld* navigation = Navigation()) return navigation->Locate(point, areaMask, location);
    location = NavMeshLocation{};
    location.position = point;
    return false;
}

bool NavMesh::Raycast(const NavMeshLocation& from, Vector3 to, NavMeshHit& hit, int areaMask)
{
    if (const NavMeshWorld* navigation = Navigation()) return navigation->Raycast(from, to, hit, areaMask);
    hit = NavMeshHit{};
    hit.position = from.position;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const NavMeshLocation& from, Vector3 to, int areaMask, NavMeshPath& path)
{
    if (const NavMeshWorld* navigation = Navigation())
        return navigation->CalculatePath(from, to, areaMask, path);
    path.Clear();
    return false;
}

// Starting at 1 pairs each corner with the one before it, so zero or one corner gives 0. Corners
// (0,0,0), (3,0,4), (3,0,6) give 5 + 2 = 7.
float NavMesh::PathLength(const NavMeshPath& path)
{
    float length = 0.f;
    for (size_t i = 1; i < path.corners.size(); ++i)
        length += glm::length(path.corners[i] - path.corners[i - 1]);
    return length;
}

}  // namespace engine
