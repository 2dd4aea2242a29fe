/*
 * Keeps the loaded meshes oldest first, answers samples, rays and paths against them, and moves
 * the registered agents once per frame. A ray or path first turns its start point into a mesh and
 * polygon, trying the newest mesh first, and then runs wholly on that mesh. Obstacle state travels
 * both ways: a fresh mesh is told which obstacles already stand, and a newly enabled obstacle is
 * announced to the loaded meshes, so either may come first. Agents and obstacles are held as plain
 * pointers and must be removed before they die.
 */
#include "engine/navigation/NavMeshWorld.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/detail/NavMeshData.h"

namespace engine {

using detail::NavMeshData;
using detail::Ptr;

namespace {

bool Finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

NavMeshWorld::NavMeshWorld(World& world) : world_(world)
{
    // The callback captures this, so the system must not outlive the object; the destructor
    // removes it by this id.
    systemId_ = world_.AddSystem(FramePhase::Update, [this] { StepAgents(world_.time().deltaTime); });
}

NavMeshWorld::~NavMeshWorld()
{
    // Every agent has left through OnDisable by now: the world tears objects down first.
    world_.RemoveSystem(systemId_);
}

// ---------------------------------------------------------------------------------------------
// Meshes

int NavMeshWorld::Bake(const std::vector<NavMeshSource>& sources, const NavMeshBuildSettings& settings,
                       int64_t owner, std::span<NavMeshObstacle* const> obstacles)
{
    std::vector<detail::ObstacleMark> marks;
    for (const NavMeshObstacle* obstacle : obstacles) {
        detail::ObstacleMark mark{.obstacle = obstacle ? obstacle->GetInstanceID() : 0, .footprint = {}};
        // A second mark for the same obstacle would compete for the same cells, so repeats are
        // dropped by instance id. The null test comes first, which keeps the 0 given to a null
        // entry from ever being stored.
        if (!obstacle || std::any_of(marks.begin(), marks.end(), [&](const detail::ObstacleMark& m) {
                return m.obstacle == mark.obstacle;
            }))
            continue;
        // An obstacle without a footprint gets no polygons of its own in this mesh, and enabling
        // it later closes nothing here.
        if (obstacle->FootprintOf(settings.agentRadius, mark.footprint)) marks.push_back(mark);
    }
    std::string error;
    std::unique_ptr<NavMeshData> data = NavMeshData::Bake(sources, settings, marks, error);
    auto old = std::find_if(meshes_.begin(), meshes_.end(), [&](const auto& m) { return m->owner == owner; });
    // The owner's old mesh goes before the result is checked, so a failed bake leaves the owner
    // with no mesh instead of a stale one.
    if (old != meshes_.end()) meshes_.erase(old);
    if (!data) {
        Log::Warning("NavMesh: bake of " + std::to_string(sources.size()) +
                     " sources gave no mesh: " + error);
        OnMeshesChanged();
        return 0;
    }
    // Ids only count up and are not handed out again, so a location saved on a replaced mesh finds
    // no mesh instead of matching the new one.
    data->id = nextMeshId_++;
    data->owner = owner;
    // A fresh bake starts with every polygon open. Obstacles that are already enabled must be
    // counted in before the mesh is loaded, or paths would run through them; those without
    // polygons in this mesh are ignored.
    for (const NavMeshObstacle* obstacle : obstacles_) data->SetStanding(obstacle->GetInstanceID(), true);
    int id = data->id;
    meshes_.push_back(std::move(data));
    OnMeshesChanged();
    return id;
}

bool NavMeshWorld::Remove(int64_t owner)
{
    auto it = std::find_if(meshes_.begin(), meshes_.end(), [&](const auto& m) { return m->owner == owner; });
    if (it == meshes_.end()) return false;
    meshes_.erase(it);
    // Agents are told after the erase, so whatever they look up now can no longer return the
    // removed mesh.
    OnMeshesChanged();
    return true;
}

bool NavMeshWorld::HasMesh(int64_t owner) const
{
    return std::any_of(meshes_.begin(), meshes_.end(), [&](const auto& m) { return m->owner == owner; });
}

int NavMeshWorld::PolygonCount(int64_t owner) const
{
    for (const auto& mesh : meshes_) {
        if (mesh->owner == owner) return mesh->polygonCount();
    }
    return 0;
}

int NavMeshWorld::BlockedPolygonCount(int64_t owner) const
{
    for (const auto& mesh : meshes_) {
        if (mesh->owner == owner) return mesh->blockedCount();
    }
    return 0;
}

NavMeshData* NavMeshWorld::FindMesh(int meshId) const
{
    for (const auto& mesh : meshes_) {
        if (mesh->id == meshId) return mesh.get();
    }
    return nullptr;
}

NavMeshData* NavMeshWorld::MeshNear(Vector3 point, Vector3 halfExtents) const
{
    if (!Finite(point)) return nullptr;
    // The mask -1 admits every walkable polygon, but the filter still leaves out those closed by
    // an obstacle.
    const dtQueryFilter& filter = NavMeshData::Filter(-1);
    for (auto it = meshes_.rbegin(); it != meshes_.rend(); ++it) {
        Vector3 nearest;
        if ((*it)->FindNearest(point, halfExtents, filter, nearest)) return it->get();
    }
    return nullptr;
}

// The search box comes from each mesh's own agent size: a radius of 0.3 gives a half width of 1
// (the minimum), a radius of 0.8 gives 1.6, and the agent height is used vertically. On failure
// ref is 0.
NavMeshData* NavMeshWorld::MeshForQuery(Vector3 point, int areaMask, uint32_t& ref, Vector3& onMesh) const
{
    ref = 0;
    if (!Finite(point)) return nullptr;
    const dtQueryFilter& filter = NavMeshData::Filter(areaMask);
    for (auto it = meshes_.rbegin(); it != meshes_.rend(); ++it) {
        ref = (*it)->FindNearest(point, (*it)->queryExtents(), filter, onMesh);
        if (ref) return it->get();
    }
    return nullptr;
}

void NavMeshWorld::OnMeshesChanged()
{
    // The size is read again on each turn, so an agent added during the loop is still reached.
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->OnMeshesChanged(*this);
}

// ---------------------------------------------------------------------------------------------
// Queries

bool NavMeshWorld::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) const
{
    hit = NavMeshHit{};
    hit.position = source;
    hit.distance = std::numeric_limits<float>::infinity();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (!(maxDistance > 0.f) || !Finite(source)) return false;
    // Big enough for any level, small enough that the box arithmetic stays exact.
    const float reach = std::min(maxDistance, 1e6f);
    const Vector3 box(reach);
    const dtQueryFilter& filter = NavMeshData::Filter(areaMask);
    for (auto it = meshes_.rbegin(); it != meshes_.rend(); ++it) {
        Vector3 nearest;
        if (!(*it)->FindNearest(source, box, filter, nearest)) continue;
        // The search is a box; the contract is a sphere.
        float distance = glm::length(nearest - source);
        // With a reach of 2, a point 1.8 away on both x and z is inside the box but about 2.55
        // away, so it is refused and the next older mesh is tried.
        if (distance > maxDistance) continue;
        hit.position = nearest;
        hit.normal = Vector3Up;
        hit.distance = distance;
        hit.mask = NavMeshData::kWalkableFlag;
        hit.hit = true;
        return true;
    }
    return false;
}

bool NavMeshWorld::Locate(Vector3 point, int areaMask, NavMeshLocation& location) const
{
    location = NavMeshLocation{};
    location.position = point;
    uint32_t ref = 0;
    Vector3 onMesh;
    NavMeshData* mesh = MeshForQuery(point, areaMask, ref, onMesh);
    if (!mesh) return false;
    location.position = onMesh;
    location.polygon = ref;
    location.meshId = mesh->id;
    return true;
}

NavMeshData* NavMeshWorld::MeshOf(const NavMeshLocation& location) const
{
    if (location.polygon == 0) return nullptr;
    NavMeshData* mesh = FindMesh(location.meshId);
    // Valid whether or not an obstacle has closed the polygon since: the queries start from it anyway.
    return mesh && mesh->query().getAttachedNavMesh()->isValidPolyRef(location.polygon) ? mesh : nullptr;
}

// When the start is off the mesh or the target is not finite, start keeps no polygon, and the
// overload below reports a hit at the start point.
bool NavMeshWorld::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask) const
{
    NavMeshLocation start;
    start.position = from;
    if (Finite(to)) Locate(from, areaMask, start);
    return Raycast(start, to, hit, areaMask);
}

bool NavMeshWorld::Raycast(const NavMeshLocation& from, Vector3 to, NavMeshHit& hit, int areaMask) const
{
    hit = NavMeshHit{};
    hit.position = from.position;
    // Set up front so that a ray that cannot be run counts as blocked at its start; only a ray
    // that reaches its target clears it.
    hit.hit = true;
    if (!Finite(to)) return true;
    NavMeshData* mesh = MeshOf(from);
    if (!mesh) return true;
    // For a partial mask this is one filter per thread that the next Filter call rewrites, so use
    // it before asking for another.
    const dtQueryFilter& filter = NavMeshData::Filter(areaMask);
    const dtPolyRef startRef = from.polygon;
    const Vector3 start = from.position;

    dtPolyRef visited[NavMeshData::kMaxPathPolys];
    dtRaycastHit rayHit{};
    rayHit.path = visited;
    rayHit.maxPath = NavMeshData::kMaxPathPolys;
    dtStatus status = mesh->query().raycast(startRef, Ptr(start), Ptr(to), &filter, 0, &rayHit, 0);
    if (dtStatusFailed(status)) {
        hit.position = start;
        return true;
    }
    hit.mask = NavMeshData::kWalkableFlag;
    // Detour leaves t at FLT_MAX when no wall was met. The position is then the target as given,
    // with its own height and not the surface's.
    if (rayHit.t == FLT_MAX) {
        hit.position = to;
        hit.distance = glm::length(to - start);
        hit.hit = false;
        return false;
    }
    // t is the fraction travelled: 0.4 on a ray 10 long stops 4 from the start. The straight line
    // can float above or sink below uneven ground, so the point is then moved onto the last
    // polygon visited.
    Vector3 point = start + (to - start) * rayHit.t;
    if (rayHit.pathCount > 0) point = mesh->ClosestOnPoly(visited[rayHit.pathCount - 1], point);
    hit.position = point;
    hit.normal = Vector3(rayHit.hitNormal[0], rayHit.hitNormal[1], rayHit.hitNormal[2]);
    hit.distance = glm::length(point - start);
    return true;
}

bool NavMeshWorld::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) const
{
    path.Clear();
    if (!Finite(to)) return false;
    NavMeshLocation start;
    if (!Locate(from, areaMask, start)) return false;
    return CalculatePath(start, to, areaMask, path);
}

bool NavMeshWorld::CalculatePath(const NavMeshLocation& from, Vector3 to, int areaMask,
                                 NavMeshPath& path) const
{
    path.Clear();
    if (!Finite(to)) return false;
    NavMeshData* mesh = MeshOf(from);
    if (!mesh) return false;
    const dtQueryFilter& filter = NavMeshData::Filter(areaMask);
    Vector3 end;
    // The target is looked up on the start's mesh with the same filter, so a target on a closed
    // polygon snaps to an open one within the extents, or fails.
    const dtPolyRef endRef = mesh->FindNearest(to, mesh->queryExtents(), filter, end);
    if (!endRef) return false;
    // Also true for a partial path; callers who need to arrive must check path.status.
    return mesh->FindPath(from.polygon, from.position, endRef, end, filter, path);
}

// ---------------------------------------------------------------------------------------------
// Agents

void NavMeshWorld::StepAgents(float deltaTime)
{
    // Stepping runs no game code, so the list cannot change underneath.
    for (NavMeshAgent* agent : agents_) agent->Step(*this, deltaTime);
    // A push is a distance and not a speed, so without this test agents would keep sliding apart
    // while time stands still.
    if (deltaTime > 0.f) SeparateAgents();
}

void NavMeshWorld::SeparateAgents()
{
    separating_.clear();
    for (NavMeshAgent* agent : agents_)
        if (agent->separation() && agent->meshId() != 0) separating_.push_back(agent);
    if (separating_.size() < 2) return;
    pushes_.assign(separating_.size(), Vector3(0.f));
    // Pushes are summed first and applied after, so the result does not depend on the agents' order.
    for (size_t i = 0; i < separating_.size(); ++i) {
        const NavMeshAgent& a = *separating_[i];
        const Vector3 pa = a.nextPosition();
        for (size_t j = i + 1; j < separating_.size(); ++j) {
            const NavMeshAgent& b = *separating_[j];
            if (a.meshId() != b.meshId()) continue;
            const Vector3 pb = b.nextPosition();
            if (std::fabs(pa.y - pb.y) > std::max(a.height(), b.height())) continue;  // another floor
            const float reach = a.radius() + b.radius();
            Vector3 apart(pa.x - pb.x, 0.f, pa.z - pb.z);
            const float distance = glm::length(apart);
            if (distance >= reach) continue;
            if (distance > 1e-5f) {
                apart /= distance;
            } else {
                // Standing on one spot: part along a direction fixed by the pair.
                const float angle = static_cast<float>(i * 7 + j * 13);
                // The angle is in radians and depends only on the two list positions: 0 and 1 give
                // 13, a direction of about (0.91, 0, 0.42). Without it apart would stay near zero
                // and the pair would never separate.
                apart = Vector3(std::cos(angle), 0.f, std::sin(angle));
            }
            // Two radii of 0.5 at distance 0.6 overlap by 0.4, so each agent moves 0.2 away and
            // 0.1 sideways. The sideways parts are opposite, which turns the pair around each
            // other instead of leaving them face to face.
            const float half = 0.5f * (reach - distance);
            const Vector3 right(apart.z, 0.f, -apart.x);
            pushes_[i] += (apart - right * 0.5f) * half;
            pushes_[j] += (-apart + right * 0.5f) * half;
        }
    }
    for (size_t i = 0; i < separating_.size(); ++i)
        if (pushes_[i] != Vector3(0.f)) separating_[i]->Nudge(pushes_[i]);
}

void NavMeshWorld::AddAgent(NavMeshAgent& agent)
{
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavMeshWorld::RemoveAgent(NavMeshAgent& agent)
{
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
    // Drops the pointers left from the last step, so none to the departing agent remains; the next
    // step refills the list.
    separating_.clear();
}

void NavMeshWorld::AddObstacle(NavMeshObstacle& obstacle)
{
    // Polygons count the obstacles standing on them. Counting one twice would leave its polygons
    // closed after its single removal.
    if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) != obstacles_.end()) return;
    obstacles_.push_back(&obstacle);
    for (const auto& mesh : meshes_) mesh->SetStanding(obstacle.GetInstanceID(), true);
}

void NavMeshWorld::RemoveObstacle(NavMeshObstacle& obstacle)
{
    auto it = std::find(obstacles_.begin(), obstacles_.end(), &obstacle);
    // An obstacle that was never added must not lower the counts, or it could open polygons
    // another one still holds closed.
    if (it == obstacles_.end()) return;
    obstacles_.erase(it);
    for (const auto& mesh : meshes_) mesh->SetStanding(obstacle.GetInstanceID(), false);
}

// Boxes are tried in list order, so a push out of a later box into an earlier one is only caught
// by the second pass.
Vector3 NavMeshWorld::OutsideObstacles(Vector3 point, float radius, float height) const
{
    // Twice: out of one box may be into a neighbour standing against it.
    for (int pass = 0; pass < 2; ++pass)
        for (const NavMeshObstacle* obstacle : obstacles_) point = obstacle->PushOut(point, radius, height);
    return point;
}

}  // namespace engine
