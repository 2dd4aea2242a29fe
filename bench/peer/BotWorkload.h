#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bench/peer/Xorshift32.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshSource.h"

namespace engine {
class NavMeshWorld;
struct NavMeshLocation;
class PhysicsWorld;
class Transform;
class World;
}  // namespace engine

namespace peer {

// The hide-and-seek bot workload of the Godot peer benchmark (shared/peers/godot/bench.gd), on our
// engine's navigation and physics: the same seeded 60 x 60 map, bake settings, spawns, per-frame
// phases and counters, drawing the same random numbers in the same order (see Xorshift32.h for which
// generator that really is). The one difference is how an escape target is clipped: a navigation-mesh
// ray (Godot 3.2 has none and sweeps a sphere through the physics world instead).
class BotWorkload {
public:
    static constexpr uint32_t kMapSeed = 20240601;
    static constexpr uint32_t kSpawnSeed = 1337;
    static constexpr uint32_t kSimSeed = 4242;
    static constexpr int kFps = 60;

    // Work done over the measured frames; the names are the Godot script's counter names.
    struct Counters {
        int64_t scans = 0;
        int64_t scan_distance_tests = 0;
        int64_t chase_path_queries = 0;
        int64_t wander_picks = 0;
        int64_t wander_path_queries = 0;
        int64_t escape_steps = 0;
        int64_t escape_clip_queries = 0;
        int64_t escape_candidate_path_queries = 0;
        int64_t escape_run_path_queries = 0;
        int64_t path_queries_total = 0;
        int64_t empty_paths = 0;
        int64_t closest_point_queries = 0;
        int64_t segment_queries = 0;
        int64_t clip_sweeps = 0;
        int64_t clip_rays = 0;
        int64_t clip_navmesh_rays = 0;  // ours only: NavMesh::Raycast per escape candidate
        int64_t seeker_rays = 0;
        int64_t seeker_ray_hits = 0;
        int64_t seeker_ray_hider_hits = 0;
    };
    enum Phase { kRays, kScan, kSeekers, kHiders, kMovement, kPhaseCount };

    // An obstacle's footprint: centre x, z and size x, z, as the Godot script lists them.
    struct Obstacle {
        float cx, cz, sx, sz;
    };
    // The map of a fresh Godot process: the first list drawn from its global generator.
    static std::vector<Obstacle> ObstacleList();
    static std::vector<Obstacle> ObstacleList(GodotRandom& global);
    // The floor, the outer walls and the obstacles, all walkable where their tops are flat (Godot
    // bakes every static collider, so box tops become small unreachable islands there too).
    static std::vector<engine::NavMeshSource> NavigationSources();
    static engine::NavMeshBuildSettings BakeSettings();

    // Builds the map's colliders and the characters in the world, which must be current and hold
    // the baked mesh. ok() is false when no reachable spawn point was found.
    BotWorkload(engine::World& world, int seekers, int hiders);
    bool ok() const { return ok_; }

    // One frame's work, in the Godot script's order: ray fans, nearest-enemy scan, seeker decisions,
    // hider decisions, movement. Adds each phase's nanoseconds to phaseNanoseconds().
    void Frame();
    void ResetMeasurement();
    int frame() const { return frame_; }
    const Counters& counters() const { return counters_; }
    const std::array<int64_t, kPhaseCount>& phaseNanoseconds() const { return phaseNs_; }
    // Sum of x + 3 z over every character, seekers first, as the Godot script sums it.
    double PositionChecksum() const;

private:
    struct Bot {
        engine::Vector3 pos{0.f};
        engine::Vector3 facing{0.f, 0.f, 1.f};
        engine::NavMeshPath path;
        size_t pathIndex = 0;
        int target = -1;
        int mode = 0;  // 0 wander, 1 chase (seeker) or flee (hider)
        int wanderFramesLeft = 0;
        engine::Transform* body = nullptr;  // hiders: the capsule's object
    };

    engine::Vector3 ClosestPoint(engine::Vector3 point) const;
    void BuildColliders(engine::World& world);
    bool Spawn(engine::World& world, int seekers, int hiders);
    void Scan(std::vector<Bot>& from, const std::vector<Bot>& to);
    // A path as Godot gives one: the corners of a complete path, or none.
    bool Query(engine::Vector3 from, engine::Vector3 to, engine::NavMeshPath& path);
    bool Query(const engine::NavMeshLocation& from, engine::Vector3 to, engine::NavMeshPath& path);
    void SetPath(Bot& bot, engine::Vector3 to);
    void Wander(Bot& bot);
    void Escape(Bot& hider, const Bot& seeker);
    engine::Vector3 Clip(const engine::NavMeshLocation& from, engine::Vector3 to);
    static void Advance(Bot& bot, float step);

    engine::NavMeshWorld* navigation_;
    engine::PhysicsWorld* physics_;
    std::vector<Bot> seekers_;
    std::vector<Bot> hiders_;
    GodotRandom global_;
    Xorshift32 sim_{kSimSeed, global_};
    int frame_ = 0;
    bool ok_ = false;
    Counters counters_;
    std::array<int64_t, kPhaseCount> phaseNs_{};
    engine::NavMeshPath scratch_;
    std::array<float, 9> escapeAngles_{};
    std::array<float, 6> rayAngles_{};
};

}  // namespace peer
