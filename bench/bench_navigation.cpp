#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshWorld.h"
#include "game/Scripts/Characters/BotHiderTavrin.h"
#include "game/Scripts/Characters/BotMoverTavrin.h"

namespace {

using namespace engine;

// A square level of the given side (floor top at y = 0, centred on the origin) with walls around it
// and `obstacles` boxes scattered by a fixed seed, some of them rotated.
std::vector<NavMeshSource> Level(float side, int obstacles)
{
    std::vector<NavMeshSource> sources;
    const float half = side / 2.f;
    sources.push_back(NavMeshSource::Box({0.f, -0.5f, 0.f}, {side, 1.f, side}));
    for (int i = 0; i < 4; ++i) {
        const bool alongX = i < 2;
        const float at = (i % 2 ? 1.f : -1.f) * (half - 0.25f);
        sources.push_back(NavMeshSource::Box(alongX ? Vector3(0.f, 1.f, at) : Vector3(at, 1.f, 0.f),
                                             alongX ? Vector3(side, 2.f, 0.5f) : Vector3(0.5f, 2.f, side),
                                             QuaternionIdentity, false));
    }
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < obstacles; ++i) {
        Vector3 center((next() - 0.5f) * (side - 6.f), 1.f, (next() - 0.5f) * (side - 6.f));
        Vector3 size(1.f + 3.f * next(), 2.f, 1.f + 3.f * next());
        Quaternion rotation = i % 3 == 0 ? Euler(0.f, 90.f * next(), 0.f) : QuaternionIdentity;
        sources.push_back(NavMeshSource::Box(center, size, rotation, false));
    }
    return sources;
}

struct Scene {
    explicit Scene(float side, int obstacles) : world(std::make_shared<SteppedClock>())
    {
        navigation = &world.Subsystem<NavMeshWorld>();
        navigation->Bake(Level(side, obstacles), {}, 1);
    }
    // The mesh point nearest to p.
    Vector3 OnMesh(Vector3 p) const
    {
        NavMeshHit hit;
        NavMesh::SamplePosition(p, hit, 5.f, NavMesh::AllAreas);
        return hit.position;
    }

    World world;
    NavMeshWorld* navigation = nullptr;
};

void BM_Bake(benchmark::State& state)
{
    const float side = static_cast<float>(state.range(0));
    World world(std::make_shared<SteppedClock>());
    NavMeshWorld& navigation = world.Subsystem<NavMeshWorld>();
    const std::vector<NavMeshSource> sources = Level(side, 40);
    for (auto _ : state) benchmark::DoNotOptimize(navigation.Bake(sources, {}, 1));
    state.counters["polygons"] = navigation.PolygonCount(1);
}
BENCHMARK(BM_Bake)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

// Corner to corner across a 30 x 30 level with 40 obstacles.
void BM_CalculatePathAcross(benchmark::State& state)
{
    Scene scene(30.f, 40);
    const Vector3 from = scene.OnMesh({-13.f, 0.f, -13.f}), to = scene.OnMesh({13.f, 0.f, 13.f});
    NavMeshPath path;
    for (auto _ : state) {
        NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["length"] = NavMesh::PathLength(path);
}
BENCHMARK(BM_CalculatePathAcross)->Unit(benchmark::kMicrosecond);

// What one fleeing hider does in a frame: the game's own escape step (BotHiderTavrin with the
// settings the shipped bots keep, numOfRay 4 and rangeAvoid 6): straight away from the seeker and
// turned by +-45, +-90, +-135 and +-180 degrees, a navigation ray to each end point pulled back from
// the edge it meets, then the seeker's path to every candidate, on the 60 x 60 level.
void BM_HiderEscapeStep(benchmark::State& state)
{
    Scene scene(60.f, 40);
    Random::InitState(7);
    // A bare hider has no body to dress; what it logs about that is not the step's business.
    auto sink = Log::SetSink([](LogLevel, std::string_view) {});
    GameObject& body = scene.world.CreateGameObject("Hider");
    body.transform().SetPosition(scene.OnMesh({0.f, 0.f, 0.f}));
    body.AddComponent<NavMeshAgent>();
    body.AddComponent<BotMoverTavrin>();
    BotHiderTavrin& hider = body.AddComponent<BotHiderTavrin>();
    Log::SetSink(std::move(sink));
    const Vector3 seeker = scene.OnMesh({-4.f, 0.f, -3.f});
    hider.BuildCandidates(seeker);
    const size_t candidates = hider.Candidates().size();
    if (candidates != 9) return state.SkipWithError("the fan is not the shipped one of 9 directions");
    hider.ChooseBestCandidate(seeker);
    for (auto _ : state) {
        hider.BuildCandidates(seeker);
        benchmark::DoNotOptimize(hider.ChooseBestCandidate(seeker));
    }
    state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(BM_HiderEscapeStep)->Unit(benchmark::kMicrosecond);

// 20 agents walking across the 30 x 30 level, one frame's step.
void BM_StepTwentyAgents(benchmark::State& state)
{
    Scene scene(30.f, 40);
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> ends[2];
    for (int i = 0; i < 20; ++i) {
        const float t = -12.f + 24.f * static_cast<float>(i) / 19.f;
        GameObject& object = scene.world.CreateGameObject("Agent");
        object.transform().SetPosition(scene.OnMesh({t, 0.f, -12.f}));
        agents.push_back(&object.AddComponent<NavMeshAgent>());
        ends[0].push_back(scene.OnMesh({-t, 0.f, 12.f}));
        ends[1].push_back(scene.OnMesh({t, 0.f, -12.f}));
    }
    int leg = 0;
    int walking = 0;
    auto send = [&] {
        for (size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(ends[leg][i]);
        leg ^= 1;
    };
    send();
    for (auto _ : state) {
        scene.navigation->StepAgents(1.f / 60.f);
        // Keep them walking: a new leg once most have arrived.
        if (++walking == 600) {
            state.PauseTiming();
            send();
            walking = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_StepTwentyAgents)->Unit(benchmark::kMicrosecond);

}  // namespace
