/*
 * Steps two teams of bots over a baked navigation mesh, one frame per Frame() call, and counts and
 * times the work. The constructor uses up the random numbers of two obstacle lists, places the
 * colliders and spawns the bots, so the mesh has to be baked before it runs. In each frame the
 * scan leaves a target index in every bot, the decisions turn that into a path, and Advance walks
 * the path. Map, spawns and wander choices draw from Godot's global generator through
 * Xorshift32::Range, so adding, dropping or reordering a draw changes everything after it.
 */
#include "bench/peer/BotWorkload.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace peer {

namespace {

using engine::Vector3;

constexpr float kFloorSize = 60.f;
constexpr float kFloorThickness = 1.f;
constexpr float kWallThickness = 1.f;
constexpr float kWallHeight = 3.f;
constexpr int kObstacleCount = 40;
constexpr double kObstacleMinSize = 1.0;
constexpr double kObstacleMaxSize = 4.0;
constexpr float kObstacleHeight = 3.f;

constexpr int kScanFrames = 12;  // round(0.2 s * 60)
constexpr float kSenseRadius = 8.f;
constexpr double kWanderMinTime = 2.0;
constexpr double kWanderMaxTime = 4.0;
constexpr double kWanderRadius = 10.0;
constexpr float kMoveSpeed = 8.f;
constexpr float kEscapeDistance = 6.f;
constexpr float kRayLength = 2.f;
constexpr float kEyeHeight = 1.f;
constexpr float kCapsuleRadius = 0.4f;
constexpr float kCapsuleHeight = 1.8f;  // in total; Godot's 1.0 is the cylinder part alone
constexpr double kTau = 2.0 * std::numbers::pi;

// Godot's layer bits 1 and 2 are our layers 0 and 1.
constexpr int kWorldLayer = 0;
constexpr int kHiderLayer = 1;
constexpr int kRayMask = (1 << kWorldLayer) | (1 << kHiderLayer);

// Godot's get_closest_point searches the whole mesh; every point of this workload lies well within
// this of the mesh (a wander target outside the walls is at most 10 from the nearest floor).
constexpr float kClosestPointRange = 20.f;

// Distance from the map's centre to the inner face of a wall: 60 * 0.5 - 1 = 29. Obstacles and
// spawn points are both drawn inside this bound.
float InnerHalf()
{
    return kFloorSize * 0.5f - kWallThickness;
}

// Godot's Vector3.rotated about +Y.
Vector3 RotatedAboutUp(Vector3 v, float radians)
{
    // A quarter turn takes +Z to +X: with v = (0, 0, 1), c = 0 and s = 1 the result is (1, 0, 0).
    // The height passes through unchanged.
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}

int64_t Nanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Vector3 BotWorkload::ClosestPoint(Vector3 point) const
{
    engine::NavMeshHit hit;
    navigation_->SamplePosition(point, hit, kClosestPointRange, engine::NavMesh::AllAreas);
    return hit.position;
}

std::vector<BotWorkload::Obstacle> BotWorkload::ObstacleList()
{
    // A fresh generator makes every call return the same list. NavigationSources relies on this to
    // give the bake and the colliders identical boxes without touching the workload's own
    // generator.
    GodotRandom global;
    return ObstacleList(global);
}

std::vector<BotWorkload::Obstacle> BotWorkload::ObstacleList(GodotRandom& global)
{
    // Range() draws from the global generator and not from this object's state, so kMapSeed has no
    // influence on the list. Each obstacle takes four draws, 160 for the whole map.
    Xorshift32 rng(kMapSeed, global);
    const double h = InnerHalf();
    std::vector<Obstacle> out;
    for (int i = 0; i < kObstacleCount; ++i) {
        // The sizes come first because the range of the centre depends on them. A box 4 wide gets
        // a centre between -27 and 27, so its side reaches the wall's inner face at 29 at the
        // most.
        const double sx = rng.Range(kObstacleMinSize, kObstacleMaxSize);
        const double sz = rng.Range(kObstacleMinSize, kObstacleMaxSize);
        const double cx = rng.Range(-h + sx * 0.5, h - sx * 0.5);
        const double cz = rng.Range(-h + sz * 0.5, h - sz * 0.5);
        out.push_back(
            {static_cast<float>(cx), static_cast<float>(cz), static_cast<float>(sx), static_cast<float>(sz)});
    }
    return out;
}

std::vector<engine::NavMeshSource> BotWorkload::NavigationSources()
{
    using engine::NavMeshSource;
    std::vector<NavMeshSource> sources;
    const float half = kFloorSize * 0.5f;
    // The walls stand on the floor's rim: their centre line is at 30 - 0.5 = 29.5, which puts the
    // outer face flush with the floor's edge at 30. Their middle is at height 1.5, so they start
    // at y = 0.
    const float wy = kWallHeight * 0.5f, wc = half - kWallThickness * 0.5f;
    // The floor's centre lies half its thickness below zero, so its top is at y = 0, the height
    // from which walls and obstacles are measured.
    sources.push_back(
        NavMeshSource::Box({0.f, -kFloorThickness * 0.5f, 0.f}, {kFloorSize, kFloorThickness, kFloorSize}));
    sources.push_back(NavMeshSource::Box({0.f, wy, -wc}, {kFloorSize, kWallHeight, kWallThickness}));
    sources.push_back(NavMeshSource::Box({0.f, wy, wc}, {kFloorSize, kWallHeight, kWallThickness}));
    sources.push_back(NavMeshSource::Box({-wc, wy, 0.f}, {kWallThickness, kWallHeight, kFloorSize}));
    sources.push_back(NavMeshSource::Box({wc, wy, 0.f}, {kWallThickness, kWallHeight, kFloorSize}));
    for (const Obstacle& o : ObstacleList())
        sources.push_back(
            NavMeshSource::Box({o.cx, kObstacleHeight * 0.5f, o.cz}, {o.sx, kObstacleHeight, o.sz}));
    return sources;
}

engine::NavMeshBuildSettings BotWorkload::BakeSettings()
{
    return {.agentRadius = 0.5f,
            .agentHeight = 2.f,
            .agentMaxClimb = 0.9f,
            .agentMaxSlope = 45.f,
            .cellSize = 0.3f,
            .cellHeight = 0.2f};
}

BotWorkload::BotWorkload(engine::World& world, int seekers, int hiders)
    : navigation_(&world.Subsystem<engine::NavMeshWorld>()),
      physics_(&world.Subsystem<engine::PhysicsWorld>())
{
    // The order counts: Escape keeps the earlier angle when two candidates score the same, so
    // running straight away from the seeker is preferred over turning.
    constexpr float escape[] = {0.f, 45.f, -45.f, 90.f, -90.f, 135.f, -135.f, 180.f, -180.f};
    constexpr float rays[] = {-30.f, 30.f, -15.f, 0.f, 15.f, 30.f};  // +30 twice, as the workload has it
    for (size_t i = 0; i < escapeAngles_.size(); ++i) escapeAngles_[i] = glm::radians(escape[i]);
    for (size_t i = 0; i < rayAngles_.size(); ++i) rayAngles_[i] = glm::radians(rays[i]);
    // The Godot script draws the list twice before spawning: to build the map, then for the map
    // signature it checks the baked mesh against.
    ObstacleList(global_);
    // The results are thrown away; what matters is that global_ has moved on by 2 * 160 = 320
    // draws before Spawn takes its first one.
    ObstacleList(global_);
    BuildColliders(world);
    // An empty team counts as failure too, because Scan would then leave -1 as the target and
    // Frame uses the target as an index into the other team.
    ok_ = Spawn(world, seekers, hiders) && !seekers_.empty() && !hiders_.empty();
}

void BotWorkload::BuildColliders(engine::World& world)
{
    // The physics blocks are made from the same boxes as the navigation mesh, so seeker rays are
    // stopped by the obstacles that the paths lead around.
    for (const engine::NavMeshSource& source : NavigationSources()) {
        engine::GameObject& block = world.CreateGameObject("Block");
        block.SetLayer(kWorldLayer);
        block.transform().SetPosition(source.center);
        block.AddComponent<engine::BoxCollider>().SetSize(source.size);
    }
}

bool BotWorkload::Spawn(engine::World& world, int seekers, int hiders)
{
    Xorshift32 rng(kSpawnSeed, global_);
    const double h = InnerHalf();
    // All spawn points are tested for a path from this one mesh point near the centre, which puts
    // the bots on ground that is connected to it.
    const Vector3 reference = ClosestPoint({0.f, 0.f, 0.f});
    for (int team = 0; team < 2; ++team) {
        const int count = team == 0 ? seekers : hiders;
        for (int i = 0; i < count; ++i) {
            Vector3 at{0.f};
            // Each try takes two draws from the shared generator, rejected tries included, so the
            // acceptance test below also decides which numbers later bots get. The loop gives up
            // when try 1001 fails.
            for (int tries = 1;; ++tries) {
                const float x = static_cast<float>(rng.Range(-h, h));
                const float z = static_cast<float>(rng.Range(-h, h));
                const Vector3 q = ClosestPoint({x, 0.f, z});
                // The closest mesh point may lie on top of a box, which no path from the floor
                // reaches. A point is taken only if the path is complete and its last corner is
                // within 0.05 of it.
                if (Query(reference, q, scratch_) && glm::length(scratch_.corners.back() - q) < 0.05f) {
                    at = q;
                    break;
                }
                if (tries > 1000) return false;
            }
            Bot bot;
            bot.pos = at;
            const double angle = rng.Range(0.0, kTau);
            bot.facing =
                Vector3(static_cast<float>(std::cos(angle)), 0.f, static_cast<float>(std::sin(angle)));
            // Seekers get no physics body, so their body pointer stays null and rays cannot hit
            // them. Only hiders are put in the physics world.
            if (team == 0) {
                seekers_.push_back(std::move(bot));
                continue;
            }
            engine::GameObject& body = world.CreateGameObject("Hider");
            body.SetLayer(kHiderLayer);
            body.transform().SetPosition(at);
            auto& capsule = body.AddComponent<engine::CapsuleCollider>();
            capsule.SetRadius(kCapsuleRadius);
            capsule.SetHeight(kCapsuleHeight);
            // A bot's position is at its feet, so the capsule's centre is raised by half its
            // height, 0.9, to span 0 to 1.8 above it.
            capsule.SetCenter({0.f, kCapsuleHeight * 0.5f, 0.f});
            bot.body = &body.transform();
            hiders_.push_back(std::move(bot));
        }
    }
    return true;
}

// Only the totals are cleared. Bots, paths and frame_ carry on, so the scan rhythm is not
// disturbed when measuring starts.
void BotWorkload::ResetMeasurement()
{
    counters_ = {};
    phaseNs_ = {};
}

// Call this only when ok() is true, as the decisions index both teams without a check. Positions
// change in the movement phase alone, so every decision of a frame sees the same positions,
// whatever the order of the bots.
void BotWorkload::Frame()
{
    const int64_t t0 = Nanoseconds();

    // 1. Seeker ray fans against the world and the hider capsules.
    for (const Bot& seeker : seekers_) {
        const Vector3 origin = seeker.pos + Vector3(0.f, kEyeHeight, 0.f);
        for (const float angle : rayAngles_) {
            engine::RaycastHit hit;
            const bool any =
                physics_->Raycast(origin, RotatedAboutUp(seeker.facing, angle), hit, kRayLength, kRayMask);
            ++counters_.seeker_rays;
            if (!any) continue;
            ++counters_.seeker_ray_hits;
            if (hit.collider->gameObject().layer() == kHiderLayer) ++counters_.seeker_ray_hider_hits;
        }
    }
    const int64_t t1 = Nanoseconds();

    // 2. Nearest enemy by straight distance, every 0.2 s.
    if (frame_ % kScanFrames == 0) {
        Scan(seekers_, hiders_);
        Scan(hiders_, seekers_);
    }
    const int64_t t2 = Nanoseconds();

    // 3. Decisions.
    for (Bot& seeker : seekers_) {
        const Bot& hider = hiders_[static_cast<size_t>(seeker.target)];
        if (glm::length(seeker.pos - hider.pos) < kSenseRadius) {
            seeker.mode = 1;
            SetPath(seeker, hider.pos);
            ++counters_.chase_path_queries;
            ++counters_.path_queries_total;
        } else {
            Wander(seeker);
        }
    }
    const int64_t t3 = Nanoseconds();
    for (Bot& hider : hiders_) {
        const Bot& seeker = seekers_[static_cast<size_t>(hider.target)];
        if (glm::length(hider.pos - seeker.pos) < kSenseRadius) {
            hider.mode = 1;
            Escape(hider, seeker);
        } else {
            Wander(hider);
        }
    }
    const int64_t t4 = Nanoseconds();

    // 4. Movement; the capsules follow.
    const float step = kMoveSpeed / static_cast<float>(kFps);
    for (Bot& seeker : seekers_) Advance(seeker, step);
    for (Bot& hider : hiders_) {
        Advance(hider, step);
        // Bot::pos is the master copy: the body's transform is written from it and never read
        // back.
        hider.body->SetPosition(hider.pos);
    }
    const int64_t t5 = Nanoseconds();

    phaseNs_[kRays] += t1 - t0;
    phaseNs_[kScan] += t2 - t1;
    phaseNs_[kSeekers] += t3 - t2;
    phaseNs_[kHiders] += t4 - t3;
    phaseNs_[kMovement] += t5 - t4;
    ++frame_;
}

// Compares squared distances, which order the same as real ones and need no square root. The
// strict test keeps the lowest index on a tie. With 4 seekers and 9 hiders the two calls of a
// frame add 13 scans and 72 distance tests.
void BotWorkload::Scan(std::vector<Bot>& from, const std::vector<Bot>& to)
{
    for (Bot& a : from) {
        int best = -1;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (size_t j = 0; j < to.size(); ++j) {
            const Vector3 d = a.pos - to[j].pos;
            const float distance = glm::dot(d, d);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(j);
            }
        }
        a.target = best;
        ++counters_.scans;
        counters_.scan_distance_tests += static_cast<int64_t>(to.size());
    }
}

bool BotWorkload::Query(Vector3 from, Vector3 to, engine::NavMeshPath& path)
{
    engine::NavMeshLocation start;
    navigation_->Locate(from, engine::NavMesh::AllAreas, start);
    return Query(start, to, path);
}

bool BotWorkload::Query(const engine::NavMeshLocation& from, Vector3 to, engine::NavMeshPath& path)
{
    // Godot 3.2 gives no path at all for an unreachable end; Detour gives the way to the nearest
    // reachable point. Drop those, so both bots stand still where Godot's would.
    navigation_->CalculatePath(from, to, engine::NavMesh::AllAreas, path);
    if (path.status == engine::NavMeshPathStatus::Complete) return true;
    // Callers and Advance look at the corners and not at the status, so a partial path must be
    // emptied for the bot to stand still.
    path.corners.clear();
    return false;
}

void BotWorkload::SetPath(Bot& bot, Vector3 to)
{
    // A failed query still replaces the old path, now without corners, so the bot stops instead of
    // following an outdated route.
    if (!Query(bot.pos, to, bot.path)) ++counters_.empty_paths;
    bot.pathIndex = 0;
}

void BotWorkload::Wander(Bot& bot)
{
    // Coming back from a chase or a flight clears the timer, so a new goal is picked in this same
    // call and the old chase or escape path is dropped.
    if (bot.mode != 0) {
        bot.mode = 0;
        bot.wanderFramesLeft = 0;
    }
    // A pick sets the timer to between 120 and 240 frames; with 120, the next pick comes exactly
    // 120 frames later. A bot that arrives earlier waits out the rest.
    if (--bot.wanderFramesLeft > 0) return;
    bot.wanderFramesLeft = static_cast<int>(std::round(sim_.Range(kWanderMinTime, kWanderMaxTime) * kFps));
    const double angle = sim_.Range(0.0, kTau);
    // The square root spreads goals evenly over the disc's area: a fraction of 0.25 gives radius
    // 5, which encloses a quarter of it. Unlike Range(), Fraction() draws from sim_'s own state.
    const double r = kWanderRadius * std::sqrt(sim_.Fraction());
    const Vector3 goal = ClosestPoint(bot.pos + Vector3(static_cast<float>(std::cos(angle) * r), 0.f,
                                                        static_cast<float>(std::sin(angle) * r)));
    SetPath(bot, goal);
    ++counters_.wander_picks;
    ++counters_.closest_point_queries;
    ++counters_.wander_path_queries;
    ++counters_.path_queries_total;
}

Vector3 BotWorkload::Clip(const engine::NavMeshLocation& from, Vector3 to)
{
    ++counters_.escape_clip_queries;
    ++counters_.clip_navmesh_rays;
    // Blocked: the point on the mesh edge where the way ends; free: the target itself.
    engine::NavMeshHit hit;
    navigation_->Raycast(from, to, hit, engine::NavMesh::AllAreas);
    return hit.position;
}

// Tries nine directions, clips each to the mesh and runs to the point with the longest path for
// the seeker. With the final path for the hider that makes ten path queries per call, repeated in
// every frame the seeker is near.
void BotWorkload::Escape(Bot& hider, const Bot& seeker)
{
    ++counters_.escape_steps;
    Vector3 away = hider.pos - seeker.pos;
    away.y = 0.f;
    // When both stand on practically the same spot there is no direction to normalize, and a zero
    // vector would give NaN. The hider's facing is a unit vector and takes its place.
    if (glm::dot(away, away) < 1e-8f) away = hider.facing;
    away = glm::normalize(away);
    // Every clip starts at the hider and every candidate path at the seeker: find their polygons once.
    engine::NavMeshLocation from, chaser;
    navigation_->Locate(hider.pos, engine::NavMesh::AllAreas, from);
    navigation_->Locate(seeker.pos, engine::NavMesh::AllAreas, chaser);
    Vector3 best = hider.pos;
    float bestLength = -std::numeric_limits<float>::infinity();
    for (const float angle : escapeAngles_) {
        const Vector3 candidate = Clip(from, hider.pos + RotatedAboutUp(away, angle) * kEscapeDistance);
        const bool found = Query(chaser, candidate, scratch_);
        ++counters_.escape_candidate_path_queries;
        ++counters_.path_queries_total;
        if (!found) ++counters_.empty_paths;
        // Unreachable candidates score -1, below any real length. As the search starts at minus
        // infinity, the first candidate still wins if none can be reached.
        const float length = found ? engine::NavMesh::PathLength(scratch_) : -1.f;
        if (length > bestLength) {
            bestLength = length;
            best = candidate;
        }
    }
    // Candidates were written to scratch_; only this query fills the hider's own path, starting
    // from the polygon already located.
    if (!Query(from, best, hider.path)) ++counters_.empty_paths;
    hider.pathIndex = 0;
    ++counters_.escape_run_path_queries;
    ++counters_.path_queries_total;
}

// Spends the step along the corners, carrying what is left past each one. With 0.133 to go and a
// corner 0.05 away, the bot lands on the corner and moves 0.083 towards the next.
void BotWorkload::Advance(Bot& bot, float step)
{
    float remaining = step;
    const std::vector<Vector3>& corners = bot.path.corners;
    while (remaining > 0.f && bot.pathIndex < corners.size()) {
        const Vector3 target = corners[bot.pathIndex];
        const Vector3 to = target - bot.pos;
        const float d = glm::length(to);
        if (d > 1e-6f) {
            const Vector3 flat(to.x, 0.f, to.z);
            // A corner at the bot's own position or straight above or below it gives no horizontal
            // direction, so the previous facing is kept.
            if (glm::dot(flat, flat) > 1e-10f) bot.facing = glm::normalize(flat);
        }
        // A corner at distance zero ends up here and is skipped at no cost. In the other branch d
        // is greater than remaining, so the division never has a zero divisor.
        if (d <= remaining) {
            bot.pos = target;
            remaining -= d;
            ++bot.pathIndex;
        } else {
            bot.pos += to * (remaining / d);
            remaining = 0.f;
        }
    }
}

double BotWorkload::PositionChecksum() const
{
    // The weight on z tells swapped coordinates apart: (1, 2) gives 7 and (2, 1) gives 5. Height
    // is left out.
    double sum = 0.0;
    for (const std::vector<Bot>* team : {&seekers_, &hiders_})
        for (const Bot& bot : *team)
            sum += static_cast<double>(bot.pos.x) + static_cast<double>(bot.pos.z) * 3.0;
    return sum;
}

}  // namespace peer
