#pragma once

#include "engine/math/Math.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshLocation.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

// Queries on the navigation meshes of the current world (see NavMeshWorld for how a query picks a
// mesh when several are loaded). Without a world or a mesh every query fails as documented.
//
// Area masks: bit i selects area i. Baked meshes have one area, area 0 ("walkable", bit value 1),
// so 1 and AllAreas behave the same today and a mask of 0 matches nothing. Polygons closed by a
// standing NavMeshObstacle (see NavMeshSurface) pass no mask: samples, rays and paths go round them.
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // The nearest point on a mesh within maxDistance metres (a sphere) of source. False, with hit.hit
    // false and hit.position = source, when there is none or maxDistance <= 0.
    static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask);
    // Walks the mesh surface from `from` (snapped onto the mesh) towards `to`, seen from above.
    // True when blocked: hit.position is where (on the mesh edge, so agentRadius short of the wall),
    // hit.normal the edge normal. False when the way is free: hit.position = to.
    // A `from` that is not on a mesh counts as blocked at once: true, hit.position = from, distance 0.
    static bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask);
    // A path from `from` to `to`, both snapped onto the mesh. True for a Complete or Partial path
    // (an unreachable `to` on the mesh, such as a closed room, gives the path to the nearest
    // reachable point). False, Invalid and no corners when either end is not on the mesh.
    static bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);
    // Puts a point onto a mesh once, for several rays or paths from it; false (location.polygon 0)
    // where a query from the point would count it as off the mesh. The two queries below answer as
    // the ones from the point would, while no mesh is baked or removed in between.
    static bool Locate(Vector3 point, int areaMask, NavMeshLocation& location);
    static bool Raycast(const NavMeshLocation& from, Vector3 to, NavMeshHit& hit, int areaMask);
    static bool CalculatePath(const NavMeshLocation& from, Vector3 to, int areaMask, NavMeshPath& path);
    // Sum of the straight distances between consecutive corners; 0 without corners. Partial paths count.
    static float PathLength(const NavMeshPath& path);
};

}  // namespace engine
