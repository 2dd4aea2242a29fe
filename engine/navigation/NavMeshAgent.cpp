/*
 * Walks a game object over a navigation mesh towards a destination. SetDestination puts the target
 * on the mesh and calls Plan, which fills path_; each Step then moves along its corners and writes
 * the result to the transform. position_, polyRef_ and meshId_ describe one spot and must change
 * together, since Detour starts every move and path from the polygon under the position. Move, a
 * transform moved by hand and a blocked step set replan_, and the next Step plans again before it
 * moves. Losing the mesh keeps the destination, so the walk resumes after the next successful
 * snap.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/detail/NavMeshData.h"

namespace engine {

using detail::NavMeshData;
using detail::Ptr;

// polyRef_ is a plain uint32_t in the header. Detour can be built with 64-bit references, and
// storing one there would silently cut it off, so such a build must stop here.
static_assert(std::is_same_v<dtPolyRef, uint32_t>, "the agent stores 32-bit polygon references");

namespace {

// Closer than this (metres, seen from above) counts as standing on a corner.
constexpr float kCornerReached = 1e-3f;
// A step that ends further than this from where it aimed was blocked: plan again from there.
constexpr float kBlockedSlack = 0.01f;
// A transform further than this from where the agent put it was moved by hand.
constexpr float kMovedByHand = 1e-4f;
// Sideways reach in metres of the search box around a SetDestination target; its vertical reach is
// height_.
constexpr float kDestinationReach = 2.f;
constexpr int kMaxVisited = 64;

// Path lengths and headings ignore height, so a slope or a small y error never counts as distance
// to go.
Vector3 Flat(Vector3 v)
{
    return {v.x, 0.f, v.z};
}
float FlatDistance(Vector3 a, Vector3 b)
{
    return glm::length(Flat(b - a));
}
bool Finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// NaN and infinity become 0 as well as negatives, so one bad setting cannot spread into the
// position through Step.
float NonNegative(float v)
{
    return std::isfinite(v) && v > 0.f ? v : 0.f;
}

std::string Describe(Vector3 v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void NavMeshAgent::OnEnable()
{
    NavMeshWorld& navigation = gameObject().world().Subsystem<NavMeshWorld>();
    navigation_ = &navigation;
    navigation.AddAgent(*this);
    // The game may have moved the object while the agent was disabled, so nothing planned from the
    // old spot is kept.
    path_.Clear();
    hasDestination_ = false;
    currentSpeed_ = 0.f;
    velocity_ = desiredVelocity_ = Vector3(0.f);
    // No mesh yet is normal while a level loads: the agent snaps on when one is baked.
    SnapOnto(navigation, transform().position());
}

void NavMeshAgent::OnDisable()
{
    if (navigation_) navigation_->RemoveAgent(*this);
    navigation_ = nullptr;
    DropFromMesh();
    path_.Clear();
    hasDestination_ = false;
    currentSpeed_ = 0.f;
    velocity_ = desiredVelocity_ = Vector3(0.f);
}

NavMeshData* NavMeshAgent::CurrentMesh() const
{
    // The agent holds an id, not a pointer, and looks it up on each use: a mesh that was removed
    // in the meantime shows up here as null instead of a dangling pointer. Id 0 means no mesh.
    return navigation_ && meshId_ ? navigation_->FindMesh(meshId_) : nullptr;
}

bool NavMeshAgent::isOnNavMesh() const
{
    return CurrentMesh() != nullptr;
}

bool NavMeshAgent::SnapOnto(NavMeshWorld& navigation, Vector3 point)
{
    // Twice the radius, but at least 1 m so that thin agents still find the floor: radius 0.2
    // gives 1, radius 0.8 gives 1.6.
    const float across = std::max(2.f * radius_, 1.f);
    const Vector3 extents(across, height_, across);
    NavMeshData* mesh = navigation.MeshNear(point, extents);
    Vector3 nearest;
    dtPolyRef ref = mesh ? mesh->FindNearest(point, extents, NavMeshData::Filter(-1), nearest) : 0;
    if (!ref) {
        DropFromMesh();
        return false;
    }
    meshId_ = mesh->id;
    polyRef_ = ref;
    // position_ is written only on success. After a failure it still holds the last spot on a
    // mesh, while the mesh id and polygon are zero.
    position_ = nearest;
    warnedOffMesh_ = false;
    WriteTransform();
    return true;
}

void NavMeshAgent::DropFromMesh()
{
    // hasDestination_ and destination_ are left alone on purpose: callers that snap onto a mesh
    // again use them to plan to the same place.
    meshId_ = 0;
    polyRef_ = 0;
    path_.Clear();
    cornerIndex_ = 0;
}

void NavMeshAgent::OnMeshesChanged(NavMeshWorld& navigation)
{
    // A change to some other mesh must not disturb an agent whose own mesh is still there.
    if (meshId_ && navigation.FindMesh(meshId_)) return;
    // Our mesh went away (unloaded or rebaked): carry on from the same spot on whatever holds it.
    Vector3 from = meshId_ ? position_ : transform().position();
    if (SnapOnto(navigation, from) && hasDestination_) Plan();
}

void NavMeshAgent::WriteTransform()
{
    transform().SetPosition(position_);
    // Read back instead of copied from position_, so that Step compares the transform with what it
    // really reported after the write. Any difference found later then comes from somebody else.
    lastWritten_ = transform().position();
}

// ---------------------------------------------------------------------------------------------
// Destination and path

bool NavMeshAgent::SetDestination(Vector3 target)
{
    if (!navigation_ || !isActiveAndEnabled()) {
        Log::Warning("NavMeshAgent on '" + gameObject().name() +
                     "': SetDestination on a disabled agent is ignored");
        return false;
    }
    NavMeshData* mesh = CurrentMesh();
    // Tries to snap at once, so a destination can be set as soon as a mesh exists, without waiting
    // for the next Step.
    if (!mesh && SnapOnto(*navigation_, transform().position())) mesh = CurrentMesh();
    if (!mesh) {
        if (!warnedOffMesh_) {
            Log::Warning("NavMeshAgent on '" + gameObject().name() + "' is not on a navigation mesh");
            warnedOffMesh_ = true;
        }
        return false;
    }
    Vector3 onMesh;
    // A target with NaN or infinity takes the same way out as one with no mesh near it: ref stays
    // 0 and the old destination is kept.
    dtPolyRef ref = Finite(target)
                        ? mesh->FindNearest(target, Vector3(kDestinationReach, height_, kDestinationReach),
                                            NavMeshData::Filter(-1), onMesh)
                        : 0;
    if (!ref) {
        // Logged once per run of failures: a chase sets its destination every frame.
        if (!warnedNoPoint_) {
            Log::Warning("NavMeshAgent on '" + gameObject().name() + "': no navigation-mesh point near " +
                         Describe(target) + "; the destination stays");
            warnedNoPoint_ = true;
        }
        return false;
    }
    warnedNoPoint_ = false;

    const bool hadDestination = hasDestination_;
    const Vector3 oldDestination = destination_;
    // Kept in a buffer of the agent's own: a chase sets its destination every frame, without allocating.
    oldPath_.corners.assign(path_.corners.begin(), path_.corners.end());
    oldPath_.status = path_.status;
    const size_t oldCorner = cornerIndex_;
    // Plan reads the destination from these members and clears path_ first, so they are set before
    // the call and the old values put back if it fails.
    hasDestination_ = true;
    destination_ = onMesh;
    if (Plan()) return true;
    hasDestination_ = hadDestination;
    destination_ = oldDestination;
    std::swap(path_, oldPath_);
    cornerIndex_ = oldCorner;
    return false;
}

bool NavMeshAgent::Plan()
{
    path_.Clear();
    cornerIndex_ = 0;
    // Cleared before anything can fail, so a plan that fails is not repeated every step. The path
    // is then empty and Step brakes the agent until something asks for a plan again.
    replan_ = false;
    NavMeshData* mesh = CurrentMesh();
    if (!mesh || !hasDestination_) return false;
    const dtQueryFilter& filter = NavMeshData::Filter(-1);
    Vector3 end;
    // Only the point is stored, not its polygon, because the mesh may have been replaced since
    // SetDestination and old references would mean nothing on the new one.
    dtPolyRef endRef = mesh->FindNearest(destination_, mesh->queryExtents(), filter, end);
    if (!endRef) return false;
    return mesh->FindPath(polyRef_, position_, endRef, end, filter, path_);
}

void NavMeshAgent::ResetPath()
{
    // currentSpeed_ is not touched: an agent that loses its path in full run brakes to a halt in
    // Step instead of freezing.
    path_.Clear();
    cornerIndex_ = 0;
    hasDestination_ = false;
    replan_ = false;
}

void NavMeshAgent::AdvanceCorners()
{
    // Stops at the last corner even when standing on it, so cornerIndex_ stays a valid index for
    // any path that has corners.
    while (cornerIndex_ + 1 < path_.corners.size() &&
           FlatDistance(position_, path_.corners[cornerIndex_]) < kCornerReached)
        ++cornerIndex_;
}

float NavMeshAgent::remainingDistance() const
{
    if (path_.corners.empty()) return 0.f;
    // Straight to the next corner, then along the remaining legs. With 1 m to that corner and legs
    // of 2 and 3 m after it, the result is 6.
    size_t i = std::min(cornerIndex_, path_.corners.size() - 1);
    float distance = FlatDistance(position_, path_.corners[i]);
    for (; i + 1 < path_.corners.size(); ++i)
        distance += FlatDistance(path_.corners[i], path_.corners[i + 1]);
    return distance;
}

// ---------------------------------------------------------------------------------------------
// Moving

void NavMeshAgent::Move(Vector3 displacement)
{
    NavMeshData* mesh = isActiveAndEnabled() ? CurrentMesh() : nullptr;
    if (!mesh || !Finite(displacement)) return;
    const dtQueryFilter& filter = NavMeshData::Filter(-1);
    // Obstacles are not holes for this move, so the target is first pushed out of them; the
    // surface move below then handles the mesh edges.
    const Vector3 target = navigation_->OutsideObstacles(position_ + Flat(displacement), radius_, height_);
    Vector3 result = position_;
    dtPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    if (dtStatusFailed(mesh->query().moveAlongSurface(polyRef_, Ptr(position_), Ptr(target), &filter,
                                                      Ptr(result), visited, &visitedCount, kMaxVisited)) ||
        visitedCount == 0)
        return;
    // Detour lists the polygons in the order crossed, so the last one holds the end point. Its
    // result is not fitted to the surface height, hence ClosestOnPoly.
    polyRef_ = visited[visitedCount - 1];
    position_ = mesh->ClosestOnPoly(polyRef_, result);
    WriteTransform();
    // The old corners were laid out from the old spot and may now lie behind a wall.
    if (hasDestination_) replan_ = true;
}

void NavMeshAgent::Nudge(Vector3 displacement)
{
    NavMeshData* mesh = CurrentMesh();
    if (!mesh || !Finite(displacement)) return;
    const dtQueryFilter& filter = NavMeshData::Filter(-1);
    // Unlike Move, this does not consult obstacles and does not ask for a new plan.
    Vector3 target = position_ + Flat(displacement);
    Vector3 result = position_;
    dtPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    if (dtStatusFailed(mesh->query().moveAlongSurface(polyRef_, Ptr(position_), Ptr(target), &filter,
                                                      Ptr(result), visited, &visitedCount, kMaxVisited)) ||
        visitedCount == 0)
        return;
    polyRef_ = visited[visitedCount - 1];
    position_ = mesh->ClosestOnPoly(polyRef_, result);
    WriteTransform();
}

bool NavMeshAgent::Warp(Vector3 position)
{
    if (!Finite(position)) return false;
    if (!navigation_) {
        // While disabled the game owns the transform, so it takes the position unsnapped. The
        // result only tells whether a mesh lies in the same box that SnapOnto searches on
        // enabling.
        transform().SetPosition(position);
        auto* navigation = gameObject().world().FindSubsystem<NavMeshWorld>();
        const float across = std::max(2.f * radius_, 1.f);
        return navigation && navigation->MeshNear(position, Vector3(across, height_, across));
    }
    const int oldMesh = meshId_;
    const uint32_t oldPoly = polyRef_;
    if (!SnapOnto(*navigation_, position)) {
        // Nothing there: stay where we were.
        meshId_ = oldMesh;
        polyRef_ = oldPoly;
        return false;
    }
    ResetPath();
    currentSpeed_ = 0.f;
    velocity_ = desiredVelocity_ = Vector3(0.f);
    return true;
}

void NavMeshAgent::Step(NavMeshWorld& navigation, float deltaTime)
{
    if (!(deltaTime > 0.f)) return;  // time scale 0: everything holds still
    if (meshId_ && glm::length(transform().position() - lastWritten_) > kMovedByHand) {
        // A failed snap drops the mesh, and the block below then halts the agent and tries again
        // on later steps.
        if (SnapOnto(navigation, transform().position()) && hasDestination_) replan_ = true;
    }
    NavMeshData* mesh = CurrentMesh();
    if (!mesh) {
        if (!SnapOnto(navigation, transform().position())) {
            currentSpeed_ = 0.f;
            velocity_ = desiredVelocity_ = Vector3(0.f);
            return;
        }
        mesh = CurrentMesh();
        if (hasDestination_) replan_ = true;
    }
    if (replan_) Plan();

    // Taken after any snap and plan, so a teleport does not show up as a burst of velocity_.
    const Vector3 start = position_;
    Vector3 target = start;
    desiredVelocity_ = Vector3(0.f);
    bool following = false;
    size_t firstCorner = cornerIndex_;  // corners firstCorner..cornerIndex_ - 1 are passed in this step
    if (hasPath() && !isStopped_) {
        AdvanceCorners();
        const float toGo = remainingDistance() - stoppingDistance_;
        if (toGo <= kCornerReached) {
            currentSpeed_ = 0.f;  // arrived
        } else {
            following = true;
            // At speed 3.5 and acceleration 8, braking starts 3.5 * 3.5 / 16, about 0.77 m, before
            // the stop; with 0.25 m to go the limit is 2 m/s. Acceleration 0 is left out because
            // it would make the wanted speed 0.
            float wanted = speed_;
            // Brake so that the speed reaches 0 where the path (less the stopping distance) ends.
            if (autoBraking_ && acceleration_ > 0.f)
                wanted = std::min(wanted, std::sqrt(2.f * acceleration_ * toGo));
            currentSpeed_ = MoveTowards(currentSpeed_, wanted, acceleration_ * deltaTime);
            // Walk the corners by this step's distance; passing a corner turns onto the next leg.
            float left = std::min(currentSpeed_ * deltaTime, toGo);
            Vector3 p = start;
            firstCorner = cornerIndex_;
            size_t i = cornerIndex_;
            // With 0.5 m left and legs of 0.2 and 1 m, the first leg is used up, 0.3 m remains,
            // and the target lies 0.3 m down the second leg. The last corner always ends the loop.
            for (;;) {
                const Vector3 corner = path_.corners[i];
                const float leg = FlatDistance(p, corner);
                // A leg of almost no length has no direction; the previous heading is kept rather
                // than dividing by zero.
                if (leg > 1e-6f) heading_ = Flat(corner - p) / leg;
                if (i == cornerIndex_) desiredVelocity_ = heading_ * wanted;
                if (leg >= left || i + 1 == path_.corners.size()) {
                    target = p + heading_ * std::min(left, leg);
                    break;
                }
                left -= leg;
                p = corner;
                ++i;
            }
            cornerIndex_ = i;
        }
    } else {
        // Stopped or without a path, the agent rolls on straight ahead while it slows: from 3.5
        // m/s at acceleration 8, a step of 0.1 s leaves 2.7.
        currentSpeed_ = MoveTowards(currentSpeed_, 0.f, acceleration_ * deltaTime);
        target = start + heading_ * (currentSpeed_ * deltaTime);
    }

    if (FlatDistance(start, target) > 0.f) {
        const dtQueryFilter& filter = NavMeshData::Filter(-1);
        // Leg by leg: a straight move from the start to a point past a corner would cut the corner,
        // and at a corner of the mesh itself that line leaves the surface at once.
        auto moveTo = [&](Vector3 point) {
            Vector3 result = position_;
            dtPolyRef visited[kMaxVisited];
            int visitedCount = 0;
            dtStatus status =
                mesh->query().moveAlongSurface(polyRef_, Ptr(position_), Ptr(point), &filter, Ptr(result),
                                               visited, &visitedCount, kMaxVisited);
            if (dtStatusFailed(status) || visitedCount == 0) return false;
            polyRef_ = visited[visitedCount - 1];
            position_ = mesh->ClosestOnPoly(polyRef_, result);
            return true;
        };
        bool moved = true;
        // Visits the corners passed in this step in order. After a failed leg the rest is skipped,
        // as its start was never reached.
        if (following)
            for (size_t k = firstCorner; moved && k < cornerIndex_; ++k) moved = moveTo(path_.corners[k]);
        if (moved) moved = moveTo(target);
        // A move stopped by an edge still counts as a success in Detour, so the distance to the
        // target is checked too.
        if (following && (!moved || FlatDistance(position_, target) > kBlockedSlack)) replan_ = true;
    }
    // Measured from the ground really covered, not from currentSpeed_, so an agent held by a wall
    // reports 0.
    velocity_ = (position_ - start) / deltaTime;
    WriteTransform();

    const Vector3 flatVelocity = Flat(velocity_);
    // Normalizing a near-zero vector would give a meaningless facing, so a standing agent keeps
    // its rotation.
    if (updateRotation_ && glm::length(flatVelocity) > 1e-3f) {
        const Quaternion facing = LookRotation(glm::normalize(flatVelocity));
        // At 120 degrees per second, a step of 1/60 s turns by at most 2 degrees.
        transform().SetRotation(RotateTowards(transform().rotation(), facing, angularSpeed_ * deltaTime));
    }
}

// ---------------------------------------------------------------------------------------------
// Settings

void NavMeshAgent::SetSpeed(float metresPerSecond)
{
    speed_ = NonNegative(metresPerSecond);
}
void NavMeshAgent::SetAngularSpeed(float degreesPerSecond)
{
    angularSpeed_ = NonNegative(degreesPerSecond);
}
void NavMeshAgent::SetAcceleration(float metresPerSecondSquared)
{
    acceleration_ = NonNegative(metresPerSecondSquared);
}
void NavMeshAgent::SetStoppingDistance(float metres)
{
    stoppingDistance_ = NonNegative(metres);
}
void NavMeshAgent::SetRadius(float metres)
{
    radius_ = NonNegative(metres);
}
void NavMeshAgent::SetHeight(float metres)
{
    height_ = NonNegative(metres);
}

}  // namespace engine
