#pragma once

// Internal to engine/navigation: the only header outside a .cpp that sees Detour.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshSource.h"

namespace engine::detail {

struct DetourMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// An obstacle's footprint (grown by the agent radius) to give polygons of its own in a bake.
struct ObstacleMark {
    int obstacle = 0;  // the obstacle's instance id
    NavMeshObstacle::Footprint footprint;
};

// One baked navigation mesh (a single Detour tile) with its query object.
class NavMeshData {
public:
    // Polygon flags: bit i set means the polygon is in area i. Baked polygons are all area 0. The
    // blocked bit marks polygons under a standing obstacle; every filter excludes it.
    static constexpr unsigned short kWalkableFlag = 1;
    static constexpr unsigned short kBlockedFlag = 0x8000;
    static constexpr int kMaxPathPolys = 1024;
    static constexpr int kMaxCorners = 256;

    // Bakes the sources; null with the reason in error when nothing usable came out.
    static std::unique_ptr<NavMeshData> Bake(const std::vector<NavMeshSource>& sources,
                                             const NavMeshBuildSettings& settings,
                                             const std::vector<ObstacleMark>& marks, std::string& error);

    int id = 0;
    int64_t owner = 0;

    const NavMeshBuildSettings& settings() const { return settings_; }
    dtNavMeshQuery& query() const { return *query_; }
    int polygonCount() const;
    // Box half extents used to put a path's or ray's ends, or an agent, onto this mesh.
    Vector3 queryExtents() const;

    // The filter for an area mask; it leaves out polygons closed by obstacles. Valid until the next
    // call with another mask on the same thread.
    static const dtQueryFilter& Filter(int areaMask);
    // The nearest polygon within the box around point (0 when none) and the nearest point on it.
    dtPolyRef FindNearest(Vector3 point, Vector3 halfExtents, const dtQueryFilter& filter,
                          Vector3& nearest) const;
    // Point moved onto the polygon (height included); point itself if the polygon is gone.
    Vector3 ClosestOnPoly(dtPolyRef ref, Vector3 point) const;
    // The path between two points already on the mesh; false (path cleared) when there is none.
    bool FindPath(dtPolyRef startRef, Vector3 start, dtPolyRef endRef, Vector3 end,
                  const dtQueryFilter& filter, NavMeshPath& path) const;

    // An obstacle marked in the bake stood up or went away: its polygons are blocked while any
    // standing obstacle covers them. Calls for one obstacle must alternate, starting with true.
    void SetStanding(int obstacle, bool standing);
    // Polygons blocked now; for tests and diagnostics.
    int blockedCount() const;

private:
    struct Marked {
        int obstacle = 0;
        std::vector<int> polys;  // polygon indices in the tile
    };

    NavMeshBuildSettings settings_;
    std::vector<Marked> marked_;
    std::vector<uint16_t> standing_;  // per polygon: how many standing obstacles cover it
    std::unique_ptr<dtNavMesh, DetourMeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query_;
};

inline const float* Ptr(const Vector3& v)
{
    return &v.x;
}
inline float* Ptr(Vector3& v)
{
    return &v.x;
}

}  // namespace engine::detail
