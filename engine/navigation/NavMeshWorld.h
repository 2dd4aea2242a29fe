#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/World.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshLocation.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshSource.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

namespace detail {
class NavMeshData;
}

// The world's navigation meshes and agents (World::Subsystem<NavMeshWorld>()).
//
// Meshes: each owner (a NavMeshSurface, or any key a caller picks) has at most one mesh; baking
// again for an owner replaces its mesh, Remove drops it. Several meshes may be loaded at once, as
// when two copies of a level overlap during a swap. A query uses one mesh, the newest loaded one
// that has a point near the query's start (the source of a sample, the `from` of a ray or path);
// rays and paths never cross from one mesh to another.
//
// Agents: every enabled NavMeshAgent is stepped once per frame after Update (FramePhase::Update) on
// scaled time, so agents freeze at time scale 0. After the steps, every two agents with separation on
// that stand on one mesh closer than the sum of their radii (seen from above) are pushed apart over
// the mesh surface, each by half the overlap, with a sidestep to its right so that two agents meeting
// head-on in a corridor pass each other. Paths and destinations stay as they are. An agent stays on the mesh
// it stood on until that mesh goes away, then moves to whichever loaded mesh holds its position.
class NavMeshWorld : public WorldSubsystem {
public:
    explicit NavMeshWorld(World& world);
    ~NavMeshWorld() override;
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    // Bakes a mesh from the sources and loads it as owner's, replacing any earlier one. Returns the
    // new mesh's id (> 0), or 0 with one log line when nothing walkable came out or the settings are
    // unusable; the owner's earlier mesh is removed either way, since it describes stale geometry.
    // Each of the obstacles, enabled or not, gets polygons of its own where it stands now, blocked
    // to every query while it is enabled (see NavMeshObstacle).
    int Bake(const std::vector<NavMeshSource>& sources, const NavMeshBuildSettings& settings, int64_t owner,
             std::span<NavMeshObstacle* const> obstacles = {});
    // Drops owner's mesh; false when it had none.
    bool Remove(int64_t owner);
    bool HasMesh(int64_t owner) const;
    size_t meshCount() const { return meshes_.size(); }
    // Polygons of owner's mesh (0 without one); for diagnostics and benchmarks.
    int PolygonCount(int64_t owner) const;
    // Polygons of owner's mesh closed by standing obstacles now (0 without a mesh).
    int BlockedPolygonCount(int64_t owner) const;

    // The queries behind the NavMesh facade, with the same contracts.
    bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) const;
    bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask) const;
    bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) const;
    // The same, from a located point. Locate is false (location.polygon 0) where a query from the
    // point would count it as off the mesh.
    bool Locate(Vector3 point, int areaMask, NavMeshLocation& location) const;
    bool Raycast(const NavMeshLocation& from, Vector3 to, NavMeshHit& hit, int areaMask) const;
    bool CalculatePath(const NavMeshLocation& from, Vector3 to, int areaMask, NavMeshPath& path) const;

    // Runs one agent step for every enabled agent, then the separation; the frame calls it with
    // Time::deltaTime().
    void StepAgents(float deltaTime);
    size_t agentCount() const { return agents_.size(); }

    // Point moved out of every enabled NavMeshObstacle (see NavMeshObstacle::PushOut).
    Vector3 OutsideObstacles(Vector3 point, float radius, float height) const;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    detail::NavMeshData* FindMesh(int meshId) const;
    // The newest mesh with a polygon within halfExtents (a box) of point; null when none.
    detail::NavMeshData* MeshNear(Vector3 point, Vector3 halfExtents) const;
    void SeparateAgents();
    // The newest mesh with a polygon near point that the filter lets through, and that polygon.
    detail::NavMeshData* MeshForQuery(Vector3 point, int areaMask, uint32_t& ref, Vector3& onMesh) const;
    // The location's mesh while its polygon is still there; null otherwise.
    detail::NavMeshData* MeshOf(const NavMeshLocation& location) const;
    void OnMeshesChanged();

    World& world_;
    int systemId_ = 0;
    int nextMeshId_ = 1;
    std::vector<std::unique_ptr<detail::NavMeshData>> meshes_;  // oldest first
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshAgent*> separating_;  // reused every step
    std::vector<NavMeshObstacle*> obstacles_;
    std::vector<Vector3> pushes_;  // reused every step
};

}  // namespace engine
