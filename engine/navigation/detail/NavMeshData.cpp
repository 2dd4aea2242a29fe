#include "engine/navigation/detail/NavMeshData.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Recast reports problems through its context; keep the first error so the bake can say why.
class BakeContext : public rcContext {
public:
    BakeContext() : rcContext(false) {}
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override
    {
        if (category == RC_LOG_ERROR && firstError.empty())
            firstError.assign(message, static_cast<size_t>(length));
    }
};

template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* object) const { Free(object); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Walkable and not walkable regions in world units, turned into cells per bake so a finer grid
// does not change which islands survive.
constexpr float kMinRegionAreaM2 = 2.f;
constexpr float kMergeRegionAreaM2 = 20.f;
// A grid larger than this is a data error (a stray vertex far away), not a level.
constexpr long long kMaxCells = 4096LL * 4096LL;

struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

void AddTriangle(Soup& soup, Vector3 a, Vector3 b, Vector3 c, bool walkable, float minUpDot)
{
    int base = static_cast<int>(soup.verts.size() / 3);
    for (const Vector3& v : {a, b, c}) soup.verts.insert(soup.verts.end(), {v.x, v.y, v.z});
    soup.tris.insert(soup.tris.end(), {base, base + 1, base + 2});
    // Either side may face up: level meshes come with either winding.
    Vector3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    bool up = len > 1e-12f && std::abs(n.y) / len >= minUpDot;
    soup.areas.push_back(walkable && up ? RC_WALKABLE_AREA : RC_NULL_AREA);
}

void AddBox(Soup& soup, const NavMeshSource& box, float minUpDot)
{
    Vector3 c[8];
    for (int i = 0; i < 8; ++i) {
        Vector3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        c[i] = box.center + box.rotation * (local * box.size);
    }
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        AddTriangle(soup, c[f[0]], c[f[1]], c[f[2]], box.walkable, minUpDot);
        AddTriangle(soup, c[f[0]], c[f[2]], c[f[3]], box.walkable, minUpDot);
    }
}

bool AddMesh(Soup& soup, const NavMeshSource& mesh, float minUpDot, std::string& error)
{
    const int count = static_cast<int>(mesh.vertices.size());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        int ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) {
            error = "a mesh source has an index outside its " + std::to_string(count) + " vertices";
            return false;
        }
        auto world = [&](int index) { return Vector3(mesh.transform * Vector4(mesh.vertices[index], 1.f)); };
        AddTriangle(soup, world(ia), world(ib), world(ic), mesh.walkable, minUpDot);
    }
    return true;
}

// Recast area of the k-th obstacle's cells: one apart from its neighbours', so the regions, and so
// the polygons, of two crates side by side stay apart (63 is the floor's, 0 nothing's).
unsigned char ObstacleArea(size_t k)
{
    return static_cast<unsigned char>(1 + k % (RC_WALKABLE_AREA - 1));
}

bool Usable(const NavMeshBuildSettings& s)
{
    auto positive = [](float v) { return std::isfinite(v) && v > 0.f; };
    return positive(s.agentRadius) && positive(s.agentHeight) && positive(s.cellSize) &&
           positive(s.cellHeight) && std::isfinite(s.agentMaxClimb) && s.agentMaxClimb >= 0.f &&
           std::isfinite(s.agentMaxSlope) && s.agentMaxSlope >= 0.f && s.agentMaxSlope < 90.f;
}

}  // namespace

std::unique_ptr<NavMeshData> NavMeshData::Bake(const std::vector<NavMeshSource>& sources,
                                               const NavMeshBuildSettings& settings,
                                               const std::vector<ObstacleMark>& marks, std::string& error)
{
    if (!Usable(settings)) {
        error = "the build settings are out of range";
        return nullptr;
    }
    const float minUpDot = std::cos(glm::radians(settings.agentMaxSlope));
    Soup soup;
    for (const NavMeshSource& source : sources) {
        if (source.shape == NavMeshSource::Shape::Box) {
            AddBox(soup, source, minUpDot);
        } else if (!AddMesh(soup, source, minUpDot, error)) {
            return nullptr;
        }
    }
    for (float v : soup.verts) {
        if (!std::isfinite(v)) {
            error = "a source has a coordinate that is not finite";
            return nullptr;
        }
    }
    if (soup.tris.empty()) {
        error = "there is no geometry";
        return nullptr;
    }

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch + 1e-3f));
    // The small slack keeps a radius that is a whole number of cells from rounding up one more.
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs - 1e-3f));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(kMinRegionAreaM2 / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(kMergeRegionAreaM2 / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.f < 0.9f ? 0.f : cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;

    const int vertCount = static_cast<int>(soup.verts.size() / 3);
    const int triCount = static_cast<int>(soup.tris.size() / 3);
    rcCalcBounds(soup.verts.data(), vertCount, cfg.bmin, cfg.bmax);
    // Snap the grid to whole cells of world space, so boxes on round coordinates line up with cell
    // borders and the wall clearance comes out the same wherever the level sits.
    const float steps[3] = {cfg.cs, cfg.ch, cfg.cs};
    for (int axis = 0; axis < 3; ++axis) {
        cfg.bmin[axis] = std::floor(cfg.bmin[axis] / steps[axis]) * steps[axis];
        cfg.bmax[axis] = std::ceil(cfg.bmax[axis] / steps[axis]) * steps[axis];
    }
    cfg.bmax[1] += settings.agentHeight;  // room above the highest top
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
        error = "the geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                " cells, more than a level can";
        return nullptr;
    }

    BakeContext ctx;
    auto fail = [&](const char* step) {
        error = std::string(step) + " failed" + (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
        return nullptr;
    };
    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("creating the heightfield");
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), vertCount, soup.tris.data(), soup.areas.data(),
                              triCount, *solid, cfg.walkableClimb))
        return fail("rasterising");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compacting the heightfield");
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
    // Floor a character standing on would overlap the obstacle's box gets an area of its own.
    for (size_t k = 0; k < marks.size(); ++k) {
        const NavMeshObstacle::Footprint& box = marks[k].footprint;
        float corners[12];
        int i = 0;
        for (const Vector3& corner : box.Corners())
            for (float v : {corner.x, corner.y, corner.z}) corners[i++] = v;
        rcMarkConvexPolyArea(&ctx, corners, 4, box.bottom - settings.agentHeight, box.top, ObstacleArea(k),
                             *chf);
    }
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("building the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("building regions");

    ContourPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("tracing contours");
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
        return fail("building polygons");
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("building the detail mesh");
    if (pmesh->npolys == 0) {
        error = "nothing is walkable";
        return nullptr;
    }
    // Recast leaves flags at 0, which every Detour filter rejects; give each walkable polygon area 0.
    std::vector<Marked> marked(marks.size());
    for (int i = 0; i < pmesh->npolys; ++i) {
        const unsigned char area = pmesh->areas[i];
        pmesh->flags[i] = area != RC_NULL_AREA ? kWalkableFlag : 0;
        pmesh->areas[i] = 0;
        if (area == RC_NULL_AREA || area == RC_WALKABLE_AREA) continue;
        // The obstacle whose cells made the polygon: the one of that area around its middle.
        const unsigned short* poly = &pmesh->polys[static_cast<size_t>(i) * 2 * pmesh->nvp];
        Vector3 middle(0.f);
        int corners = 0;
        for (; corners < pmesh->nvp && poly[corners] != RC_MESH_NULL_IDX; ++corners) {
            const unsigned short* v = &pmesh->verts[poly[corners] * 3];
            middle += Vector3(cfg.bmin[0] + v[0] * cfg.cs, cfg.bmin[1] + v[1] * cfg.ch,
                              cfg.bmin[2] + v[2] * cfg.cs);
        }
        middle /= static_cast<float>(std::max(corners, 1));
        for (size_t k = 0; k < marks.size(); ++k) {
            const NavMeshObstacle::Footprint& box = marks[k].footprint;
            if (ObstacleArea(k) == area && box.Contains(middle) && middle.y <= box.top + cfg.ch &&
                middle.y >= box.bottom - settings.agentHeight - cfg.ch)
                marked[k].polys.push_back(i);
        }
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* tileData = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tileData, &tileSize)) {
        error = "the mesh has too many vertices for one tile";
        return nullptr;
    }

    auto data = std::unique_ptr<NavMeshData>(new NavMeshData());
    data->settings_ = settings;
    data->mesh_.reset(dtAllocNavMesh());
    if (!data->mesh_ || dtStatusFailed(data->mesh_->init(tileData, tileSize, DT_TILE_FREE_DATA))) {
        dtFree(tileData);
        error = "Detour refused the baked tile";
        return nullptr;
    }
    data->query_.reset(dtAllocNavMeshQuery());
    if (!data->query_ || dtStatusFailed(data->query_->init(data->mesh_.get(), 4 * kMaxPathPolys))) {
        error = "the mesh query could not be set up";
        return nullptr;
    }
    for (size_t k = 0; k < marks.size(); ++k) marked[k].obstacle = marks[k].obstacle;
    data->marked_ = std::move(marked);
    data->standing_.assign(static_cast<size_t>(pmesh->npolys), 0);
    return data;
}

void NavMeshData::SetStanding(int obstacle, bool standing)
{
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh_).getTile(0);
    if (!tile || !tile->header) return;
    const dtPolyRef base = mesh_->getPolyRefBase(tile);
    for (const Marked& mark : marked_) {
        if (mark.obstacle != obstacle) continue;
        for (int poly : mark.polys) {
            uint16_t& count = standing_[static_cast<size_t>(poly)];
            if (standing) {
                if (count++ == 0)
                    mesh_->setPolyFlags(base | static_cast<dtPolyRef>(poly), kWalkableFlag | kBlockedFlag);
            } else if (count > 0 && --count == 0) {
                mesh_->setPolyFlags(base | static_cast<dtPolyRef>(poly), kWalkableFlag);
            }
        }
    }
}

int NavMeshData::blockedCount() const
{
    return static_cast<int>(
        std::count_if(standing_.begin(), standing_.end(), [](uint16_t n) { return n > 0; }));
}

int NavMeshData::polygonCount() const
{
    const dtNavMesh& mesh = *mesh_;
    const dtMeshTile* tile = mesh.getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

Vector3 NavMeshData::queryExtents() const
{
    float horizontal = std::max(2.f * settings_.agentRadius, 1.f);
    return {horizontal, settings_.agentHeight, horizontal};
}

const dtQueryFilter& NavMeshData::Filter(int areaMask)
{
    // Building a filter sets all 64 area costs, a cost queries pay again and again otherwise: the
    // all-areas filter is built once, any other mask reuses one filter per thread.
    const auto flags = static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu);
    static const dtQueryFilter all = [] {
        dtQueryFilter filter;
        filter.setIncludeFlags(0xffffu);
        filter.setExcludeFlags(kBlockedFlag);
        return filter;
    }();
    if (flags == 0xffffu) return all;
    thread_local dtQueryFilter other;
    other.setIncludeFlags(flags);
    other.setExcludeFlags(kBlockedFlag);
    return other;
}

dtPolyRef NavMeshData::FindNearest(Vector3 point, Vector3 halfExtents, const dtQueryFilter& filter,
                                   Vector3& nearest) const
{
    // Most points asked about already lie on the mesh, and a box only a little wider than the point
    // meets one or two polygons where the full box meets many (each one costs a closest-point
    // search). The small box's answer is the full box's whenever no polygon outside it could be
    // nearer: the point stands over the polygon found within climbing height (Detour ranks that as
    // distance 0), or the polygon found is closer than the small box's half width.
    constexpr float kNearHalfWidth = 0.1f;
    dtPolyRef ref = 0;
    if (halfExtents.x > kNearHalfWidth && halfExtents.z > kNearHalfWidth) {
        const Vector3 near(kNearHalfWidth, halfExtents.y, kNearHalfWidth);
        if (dtStatusSucceed(query_->findNearestPoly(Ptr(point), Ptr(near), &filter, &ref, Ptr(nearest))) &&
            ref != 0) {
            const Vector3 offset = nearest - point;
            const float across = offset.x * offset.x + offset.z * offset.z;
            const bool over = across < 1e-8f && std::abs(offset.y) <= settings_.agentMaxClimb;
            if (over || glm::dot(offset, offset) <= kNearHalfWidth * kNearHalfWidth) return ref;
        }
        ref = 0;
    }
    if (dtStatusFailed(query_->findNearestPoly(Ptr(point), Ptr(halfExtents), &filter, &ref, Ptr(nearest))))
        return 0;
    return ref;
}

Vector3 NavMeshData::ClosestOnPoly(dtPolyRef ref, Vector3 point) const
{
    // Not getPolyHeight: it fails for points exactly on an edge, which is where ray hits land.
    Vector3 closest = point;
    if (dtStatusFailed(query_->closestPointOnPoly(ref, Ptr(point), Ptr(closest), nullptr))) return point;
    return closest;
}

bool NavMeshData::FindPath(dtPolyRef startRef, Vector3 start, dtPolyRef endRef, Vector3 end,
                           const dtQueryFilter& filter, NavMeshPath& path) const
{
    path.Clear();
    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    dtStatus status =
        query_->findPath(startRef, endRef, Ptr(start), Ptr(end), &filter, polys, &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
    // A partial path ends on the nearest reachable polygon; aim at the nearest point on it.
    if (partial) end = ClosestOnPoly(polys[polyCount - 1], end);

    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    status = query_->findStraightPath(Ptr(start), Ptr(end), polys, polyCount, corners, nullptr, nullptr,
                                      &cornerCount, kMaxCorners, 0);
    if (dtStatusFailed(status) || cornerCount == 0) return false;
    path.corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

}  // namespace engine::detail
