#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::GameObject;
using engine::Physics;
using engine::Vector3;

// Allocations per iteration since `before`, as a counter of the run.
void ReportAllocations(benchmark::State& state, size_t before)
{
    state.counters["allocations_per_step"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}

constexpr int kObstacle = 8;
constexpr int kHider = 6;

class Scene {
public:
    Scene() : world_(std::make_shared<engine::SteppedClock>()) {}

    GameObject& Box(Vector3 position, Vector3 size, int layer = kObstacle, bool trigger = false)
    {
        GameObject& object = world_.CreateGameObject("Box" + std::to_string(count_++));
        object.transform().SetPosition(position);
        object.SetLayer(layer);
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return object;
    }

    GameObject& Agent(Vector3 position)
    {
        GameObject& object = world_.CreateGameObject("Agent" + std::to_string(count_++));
        object.transform().SetPosition(position);
        object.SetLayer(kHider);
        auto& capsule = object.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0, 0.9f, 0});
        object.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        return object;
    }

    // A 20 x 20 room: floor, four walls and `boxes` obstacles at random.
    void Room(int boxes, float half = 10.f)
    {
        Box({0, -0.5f, 0}, {2 * half, 1, 2 * half});
        Box({0, 1, half}, {2 * half, 2, 0.2f});
        Box({0, 1, -half}, {2 * half, 2, 0.2f});
        Box({half, 1, 0}, {0.2f, 2, 2 * half});
        Box({-half, 1, 0}, {0.2f, 2, 2 * half});
        std::uniform_real_distribution<float> spot(-half + 1, half - 1);
        for (int i = 0; i < boxes; ++i) Box({spot(rng_), 1, spot(rng_)}, {1, 2, 1});
    }

    engine::PhysicsWorld& physics() { return world_.Subsystem<engine::PhysicsWorld>(); }
    std::mt19937& rng() { return rng_; }

private:
    engine::World world_;
    std::mt19937 rng_{7};
    int count_ = 0;
};

// One cone attacker's look: 16 rays over 90 degrees, range 15, against a room of 50 boxes.
void BM_RayFan16(benchmark::State& state)
{
    Scene scene;
    scene.Room(50);
    const int mask = (1 << kObstacle) | (1 << kHider);
    const Vector3 origin(0.3f, 1, 0.2f);
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 16; ++i) {
            float angle = glm::radians(-45.f + 90.f / 15.f * static_cast<float>(i));
            engine::RaycastHit hit;
            hits += Physics::Raycast(origin, {std::sin(angle), 0, std::cos(angle)}, hit, 15.f, mask);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_RayFan16)->Unit(benchmark::kMicrosecond);

// A straight weapon's reach: every collider within 3 units, same room.
void BM_OverlapSphere(benchmark::State& state)
{
    Scene scene;
    scene.Room(50);
    size_t found = 0;
    for (auto _ : state) found += Physics::OverlapSphere({0.3f, 1, 0.2f}, 3.f, ~0).size();
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

// 10,000 rays from random points in random horizontal directions over 200 boxes in 40 x 40.
void BM_Rays10kOver200(benchmark::State& state)
{
    Scene scene;
    scene.Room(200, 20.f);
    std::uniform_real_distribution<float> spot(-19, 19), turn(0, 6.2831853f);
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < 10000; ++i) {
        float a = turn(scene.rng());
        rays.push_back({{spot(scene.rng()), 1, spot(scene.rng())}, {std::sin(a), 0, std::cos(a)}});
    }
    int hits = 0;
    for (auto _ : state) {
        for (const auto& [origin, direction] : rays) hits += Physics::Raycast(origin, direction, 30.f, ~0);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Rays10kOver200)->Unit(benchmark::kMillisecond);

// What a query pays to notice moved transforms: one ray over 200 boxes with n of them moved before it.
void BM_RayAfterMoves(benchmark::State& state)
{
    Scene scene;
    scene.Room(200, 20.f);
    std::vector<GameObject*> movers;
    for (int i = 0; i < state.range(0); ++i)
        movers.push_back(&scene.Box({0, 5, float(i)}, {0.5f, 0.5f, 0.5f}));
    float t = 0;
    int hits = 0;
    for (auto _ : state) {
        t += 0.001f;
        for (GameObject* mover : movers)
            mover->transform().SetPosition({t, 5, mover->transform().position().z});
        hits += Physics::Raycast({0.3f, 1, 0.2f}, {1, 0, 0}, 30.f, ~0);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RayAfterMoves)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

// The check every query makes before it runs: 205 colliders, none moved.
void BM_SyncTransformsUnchanged(benchmark::State& state)
{
    Scene scene;
    scene.Room(200, 20.f);
    for (auto _ : state) scene.physics().SyncTransforms();
}
BENCHMARK(BM_SyncTransformsUnchanged)->Unit(benchmark::kMicrosecond);

// The same check when characters moved: of the 205 colliders, Arg(0) walking ones moved this step,
// so their poses go to Bullet (what a match frame pays with its characters).
void BM_SyncTransformsAfterMoves(benchmark::State& state)
{
    Scene scene;
    scene.Room(200, 20.f);
    std::vector<GameObject*> walkers;
    for (int i = 0; i < state.range(0); ++i)
        walkers.push_back(&scene.Agent({-15.f + float(i), 0, float(i % 7) - 3.f}));
    const Vector3 start = walkers.back()->transform().position();
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        for (GameObject* walker : walkers) {
            const Vector3 at = walker->transform().position();
            walker->transform().SetPosition({at.x, 0, std::sin(t + at.x)});
        }
        scene.physics().SyncTransforms();
    }
    // The walkers really moved, and the physics world has them there: a ray down onto the last one
    // finds it where it now is.
    engine::RaycastHit hit;
    const Vector3 at = walkers.back()->transform().position();
    if (at == start ||
        !Physics::Raycast(at + Vector3(0.f, 5.f, 0.f), {0.f, -1.f, 0.f}, hit, 10.f, 1 << kHider) ||
        &hit.collider->gameObject() != walkers.back())
        return state.SkipWithError("the physics world does not have the walker where it moved");
    state.counters["moved"] = static_cast<double>(walkers.size());
}
BENCHMARK(BM_SyncTransformsAfterMoves)->Arg(12)->Arg(30)->Unit(benchmark::kMicrosecond);

// One fixed step: 30 colliders (20 static boxes, 6 walking kinematic agents, 2 falling crates, 2 triggers).
void BM_FixedStep30Colliders(benchmark::State& state)
{
    Scene scene;
    scene.Box({0, -0.5f, 0}, {40, 1, 40});
    std::uniform_real_distribution<float> spot(-15, 15);
    for (int i = 0; i < 19; ++i) scene.Box({spot(scene.rng()), 1, spot(scene.rng())}, {1, 2, 1});
    std::vector<GameObject*> agents;
    for (int i = 0; i < 6; ++i) agents.push_back(&scene.Agent({spot(scene.rng()), 0, spot(scene.rng())}));
    for (int i = 0; i < 2; ++i) scene.Box({float(i), 3, 0}, {1, 1, 1}, 0).AddComponent<engine::Rigidbody>();
    for (int i = 0; i < 2; ++i) scene.Box({spot(scene.rng()), 1, spot(scene.rng())}, {2, 2, 2}, 9, true);
    float t = 0;
    auto step = [&] {
        t += 0.02f;
        for (size_t i = 0; i < agents.size(); ++i) {
            Vector3 p = agents[i]->transform().position();
            agents[i]->transform().SetPosition(
                {p.x + 0.05f * std::sin(t + float(i)), 0, p.z + 0.05f * std::cos(t)});
        }
        scene.physics().Step(0.02f);
    };
    for (int i = 0; i < 10; ++i) step();  // warm: buffers at their working size
    const size_t before = bench::allocations.load();
    for (auto _ : state) step();
    ReportAllocations(state, before);
}
BENCHMARK(BM_FixedStep30Colliders)->Unit(benchmark::kMicrosecond);

// The match's load: 30 walking agents and 30 static colliders.
void BM_FixedStep30Agents30Colliders(benchmark::State& state)
{
    Scene scene;
    scene.Box({0, -0.5f, 0}, {60, 1, 60});
    std::uniform_real_distribution<float> spot(-28, 28);
    for (int i = 0; i < 29; ++i) scene.Box({spot(scene.rng()), 1, spot(scene.rng())}, {1, 2, 1});
    std::vector<GameObject*> agents;
    for (int i = 0; i < 30; ++i) agents.push_back(&scene.Agent({spot(scene.rng()), 0, spot(scene.rng())}));
    float t = 0;
    auto step = [&] {
        t += 0.02f;
        for (size_t i = 0; i < agents.size(); ++i) {
            Vector3 p = agents[i]->transform().position();
            agents[i]->transform().SetPosition(
                {p.x + 0.05f * std::sin(t + float(i)), 0, p.z + 0.05f * std::cos(t)});
        }
        scene.physics().Step(0.02f);
    };
    for (int i = 0; i < 10; ++i) step();  // warm: buffers at their working size
    const size_t before = bench::allocations.load();
    for (auto _ : state) step();
    ReportAllocations(state, before);
}
BENCHMARK(BM_FixedStep30Agents30Colliders)->Unit(benchmark::kMicrosecond);

// Six walking agents that stay inside two large triggers: overlaps that persist from step to step.
void BM_FixedStepAgentsInTriggers(benchmark::State& state)
{
    Scene scene;
    scene.Box({0, -0.5f, 0}, {40, 1, 40});
    scene.Box({-5, 1, 0}, {8, 4, 8}, 9, true);
    scene.Box({5, 1, 0}, {8, 4, 8}, 9, true);
    std::vector<GameObject*> agents;
    for (int i = 0; i < kHider; ++i)
        agents.push_back(&scene.Agent({i < 3 ? -5.f : 5.f, 0, float(i % 3) - 1.f}));
    float t = 0;
    auto step = [&] {
        t += 0.02f;
        for (size_t i = 0; i < agents.size(); ++i) {
            Vector3 p = agents[i]->transform().position();
            agents[i]->transform().SetPosition({p.x + 0.01f * std::sin(t + float(i)), 0, p.z});
        }
        scene.physics().Step(0.02f);
    };
    for (int i = 0; i < 10; ++i) step();
    const size_t before = bench::allocations.load();
    for (auto _ : state) step();
    ReportAllocations(state, before);
}
BENCHMARK(BM_FixedStepAgentsInTriggers)->Unit(benchmark::kMicrosecond);

}  // namespace
