// The Godot peer benchmark's bot workload on our engine (see BotWorkload.h). Same command line as
// the Godot script (--seekers=N --hiders=N --warmup=N --frames=N --out=FILE) and the same result
// fields, so scripts/peer-bench can put the two side by side.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "bench/peer/BotWorkload.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshWorld.h"

namespace {

using nlohmann::json;
using peer::BotWorkload;

// The defaults apply to whatever the command line leaves out. Parse clears ok on any error, and
// main then exits before building anything.
struct Options {
    int seekers = 4;
    int hiders = 9;
    int warmup = 600;
    int measured = 3600;
    std::string out;
    bool ok = true;
};

bool ReadCount(std::string_view text, int& out)
{
    // stoi throws on empty text, on text without a number and on values too big for an int. It
    // stops quietly at trailing characters, so "12x" is caught by comparing used with the length.
    // On failure out keeps its old value.
    try {
        size_t used = 0;
        const int value = std::stoi(std::string(text), &used);
        if (used != text.size() || value < 0) return false;
        out = value;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

Options Parse(int argc, char** argv)
{
    Options options;
    // Parsing goes on after a bad argument, so one run reports all of them. If an option is
    // repeated, the last valid value wins.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const auto value = [&](std::string_view prefix) { return a.substr(prefix.size()); };
        bool good = true;
        if (a.starts_with("--seekers="))
            good = ReadCount(value("--seekers="), options.seekers);
        else if (a.starts_with("--hiders="))
            good = ReadCount(value("--hiders="), options.hiders);
        else if (a.starts_with("--warmup="))
            good = ReadCount(value("--warmup="), options.warmup);
        else if (a.starts_with("--frames="))
            good = ReadCount(value("--frames="), options.measured);
        else if (a.starts_with("--out="))
            options.out = std::string(value("--out="));
        else
            good = false;
        if (!good) {
            std::fprintf(stderr, "peer_bench: bad argument %s\n", argv[i]);
            options.ok = false;
        }
    }
    // The statistics need at least one sample: the median, the percentile and the maximum all
    // index into the sorted times. A warmup of zero is fine.
    if (options.measured == 0) {
        std::fprintf(stderr, "peer_bench: --frames must be at least 1\n");
        options.ok = false;
    }
    return options;
}

double Microseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    // A floating-point duration keeps the fraction of a microsecond, which an integer one would
    // cut off.
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Nearest rank, as the Godot script takes it.
double Percentile(const std::vector<double>& sorted, double q)
{
    const auto n = static_cast<long>(sorted.size());
    // For ten samples and q = 0.95, ceil(9.5) - 1 gives index 9, the largest. The clamp keeps q =
    // 0 from yielding -1; the list must not be empty, or the upper bound would fall below the
    // lower.
    const long k = std::clamp(static_cast<long>(std::ceil(q * static_cast<double>(n))) - 1, 0L, n - 1);
    return sorted[static_cast<size_t>(k)];
}

json CountersJson(const BotWorkload::Counters& c)
{
    // The keys segment_queries, clip_sweeps and clip_rays stay at zero here, because this workload
    // clips with navigation-mesh rays, counted in clip_navmesh_rays.
    return {{"scans", c.scans},
            {"scan_distance_tests", c.scan_distance_tests},
            {"chase_path_queries", c.chase_path_queries},
            {"wander_picks", c.wander_picks},
            {"wander_path_queries", c.wander_path_queries},
            {"escape_steps", c.escape_steps},
            {"escape_clip_queries", c.escape_clip_queries},
            {"escape_candidate_path_queries", c.escape_candidate_path_queries},
            {"escape_run_path_queries", c.escape_run_path_queries},
            {"path_queries_total", c.path_queries_total},
            {"empty_paths", c.empty_paths},
            {"closest_point_queries", c.closest_point_queries},
            {"segment_queries", c.segment_queries},
            {"clip_sweeps", c.clip_sweeps},
            {"clip_rays", c.clip_rays},
            {"clip_navmesh_rays", c.clip_navmesh_rays},
            {"seeker_rays", c.seeker_rays},
            {"seeker_ray_hits", c.seeker_ray_hits},
            {"seeker_ray_hider_hits", c.seeker_ray_hider_hits}};
}

}  // namespace

// Bakes the map, sets up the workload, runs warmup and measured frames in one loop, then reports.
// Returns 2 for bad arguments and 1 when the bake, the spawning or writing the output file fails.
int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    if (!options.ok) return 2;
    const auto processStart = std::chrono::steady_clock::now();

    // The clock is shared with the world and moved by hand in the frame loop, so simulated time
    // does not depend on how long a frame really takes.
    auto clock = std::make_shared<engine::SteppedClock>();
    engine::World world(clock);
    // One physics step per frame, as Godot runs it with --fixed-fps 60.
    world.time().fixedDeltaTime = 1.f / BotWorkload::kFps;
    auto& navigation = world.Subsystem<engine::NavMeshWorld>();

    const auto sources = BotWorkload::NavigationSources();
    std::vector<double> bakeUsec;
    // The same bake is done three times for the sake of timing. It has to come before the workload
    // is constructed, as spawning already queries the mesh.
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const int mesh = navigation.Bake(sources, BotWorkload::BakeSettings(), 1);
        bakeUsec.push_back(Microseconds(t0, std::chrono::steady_clock::now()));
        if (mesh == 0) {
            std::fprintf(stderr, "peer_bench: the bake produced no mesh\n");
            return 1;
        }
    }
    BotWorkload workload(world, options.seekers, options.hiders);
    if (!workload.ok()) {
        std::fprintf(stderr, "peer_bench: no reachable spawn point (or an empty team)\n");
        return 1;
    }
    // Startup time covers creating the world, all three bakes and the spawning, but not the
    // parsing of arguments.
    const double startupUsec = Microseconds(processStart, std::chrono::steady_clock::now());
    std::printf(
        "START seekers=%d hiders=%d warmup=%d frames=%d clip=navmesh_ray navmesh_polygons=%d "
        "startup_ms=%.1f\n",
        options.seekers, options.hiders, options.warmup, options.measured, navigation.PolygonCount(1),
        startupUsec / 1000.0);

    std::vector<double> frameUsec;
    frameUsec.reserve(static_cast<size_t>(options.measured));
    std::chrono::steady_clock::time_point measureBegin;
    int engineFrames = 0;
    const double dt = 1.0 / BotWorkload::kFps;
    for (int frame = 0; frame < options.warmup + options.measured; ++frame) {
        // The reset comes before the first measured frame is run. With the defaults, frames 0 to
        // 599 are warmup and 600 to 4199 are measured. With no warmup it happens on frame 0, so
        // measureBegin is set in any case.
        if (frame == options.warmup) {
            workload.ResetMeasurement();
            engineFrames = 0;
            measureBegin = std::chrono::steady_clock::now();
        }
        // Only the workload's own frame lies between these two readings; they are taken during
        // warmup too but not stored.
        const auto t0 = std::chrono::steady_clock::now();
        workload.Frame();
        const auto t1 = std::chrono::steady_clock::now();
        if (frame >= options.warmup) frameUsec.push_back(Microseconds(t0, t1));
        // The engine's own frame (physics step, bookkeeping) counts in the wall time only, as
        // Godot's work after its physics callback does.
        clock->Advance(dt);
        // The clock has been moved by one frame just before, so the world sees 1/60 s pass, the
        // length of its fixed step.
        world.RunFrame();
        ++engineFrames;
    }
    const double measureWallUsec = Microseconds(measureBegin, std::chrono::steady_clock::now());

    // Sorts a copy, because the result file lists frame_usec in the order the frames ran.
    std::vector<double> sorted = frameUsec;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    double total = 0.0;
    for (const double v : sorted) total += v;
    // An even count has no middle sample, so the two around it are averaged: for 3600 frames,
    // indexes 1799 and 1800.
    const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
    const double mean = total / static_cast<double>(n);
    const double p95 = Percentile(sorted, 0.95);
    std::vector<double> bakeSorted = bakeUsec;
    std::sort(bakeSorted.begin(), bakeSorted.end());
    const auto& phases = workload.phaseNanoseconds();
    const auto phaseMean = [&](int phase) {
        // The phase totals were cleared together with the counters when measuring began, so they
        // span exactly n frames. Dividing by 1000 turns nanoseconds into microseconds.
        return static_cast<double>(phases[static_cast<size_t>(phase)]) / 1000.0 / static_cast<double>(n);
    };
    const BotWorkload::Counters& c = workload.counters();

    json result = {
        {"engine", "tavrin"},
        {"godot", nullptr},
        {"physics_server", "Bullet (engine/physics)"},
        {"seekers", options.seekers},
        {"hiders", options.hiders},
        {"warmup_frames", options.warmup},
        {"measured_frames", options.measured},
        {"clip_mode", "navmesh_ray"},
        {"frame_usec_median", median},
        {"frame_usec_mean", mean},
        {"frame_usec_p95", p95},
        {"frame_usec_max", sorted.back()},
        {"measured_wall_usec", measureWallUsec},
        {"idle_frames_during_measure", engineFrames},
        {"phase_usec_mean",
         {{"rays", phaseMean(BotWorkload::kRays)},
          {"scan", phaseMean(BotWorkload::kScan)},
          {"seekers", phaseMean(BotWorkload::kSeekers)},
          {"hiders", phaseMean(BotWorkload::kHiders)},
          {"movement", phaseMean(BotWorkload::kMovement)}}},
        {"startup_usec", startupUsec},
        {"counters", CountersJson(c)},
        {"position_checksum", workload.PositionChecksum()},
        {"bake_usec", bakeUsec},
        {"bake_usec_median", bakeSorted[bakeSorted.size() / 2]},
        {"navmesh_polygons", navigation.PolygonCount(1)},
        {"frame_usec", frameUsec},
    };
    json obstacles = json::array();
    // Drawing the list again gives the map that was used, since this overload starts from a fresh
    // generator each time.
    for (const BotWorkload::Obstacle& o : BotWorkload::ObstacleList())
        obstacles.push_back({o.cx, o.cz, o.sx, o.sz});
    result["obstacles"] = obstacles;
    // Without --out no file is written and the results appear on standard output only.
    if (!options.out.empty()) {
        std::ofstream file(options.out);
        file << result.dump() << "\n";
        // A file that could not be opened leaves the stream in a failed state through both writes,
        // so a single test after them notices it.
        if (!file) {
            std::fprintf(stderr, "peer_bench: cannot write %s\n", options.out.c_str());
            return 1;
        }
    }
    // The values are held in microseconds and printed in milliseconds. The checksum reflects the
    // positions after the last frame, warmup movement included.
    std::printf(
        "RESULT seekers=%d hiders=%d clip=navmesh_ray median_ms=%.4f mean_ms=%.4f p95_ms=%.4f max_ms=%.4f "
        "measured_wall_ms=%.1f escape_steps=%lld path_queries=%lld checksum=%.4f\n",
        options.seekers, options.hiders, median / 1000.0, mean / 1000.0, p95 / 1000.0, sorted.back() / 1000.0,
        measureWallUsec / 1000.0, static_cast<long long>(c.escape_steps),
        static_cast<long long>(c.path_queries_total), workload.PositionChecksum());
    // phaseMean returns microseconds, hence the further division by 1000 for this line, while the
    // result file keeps microseconds.
    std::printf("PHASES_MS rays=%.4f scan=%.4f seekers=%.4f hiders=%.4f movement=%.4f\n",
                phaseMean(BotWorkload::kRays) / 1000.0, phaseMean(BotWorkload::kScan) / 1000.0,
                phaseMean(BotWorkload::kSeekers) / 1000.0, phaseMean(BotWorkload::kHiders) / 1000.0,
                phaseMean(BotWorkload::kMovement) / 1000.0);
    std::printf("COUNTERS %s\n", CountersJson(c).dump().c_str());
    return 0;
}
