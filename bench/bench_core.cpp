// Costs of the engine core's per-frame path and of object creation.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "game/DorskExtension/Common/PoolObjects.h"

using namespace engine;

namespace {

// Does almost nothing in Update, so the time measured is nearly all dispatch. The sum is kept in a
// member to give the call a visible effect.
class Spinner : public Behaviour {
public:
    void Update() override { angle += 1.f; }
    float angle = 0.f;
};

class Inert : public Behaviour {};

struct BenchWorld {
    // Must stay declared before the world: members are initialised in declaration order, and the
    // world is built from this clock.
    std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
    World world{clock};
    void Frame()
    {
        clock->Advance(1.0 / 60.0);
        world.RunFrame();
    }
};

// One frame with N ticking behaviours: the dispatch cost per behaviour is time / N.
void BM_FrameWithActiveBehaviours(benchmark::State& state)
{
    BenchWorld bench;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) bench.world.CreateGameObject("b").AddComponent<Spinner>();
    // One untimed frame first, so that work done only on the first frame, and its allocations,
    // stay out of the figures.
    bench.Frame();
    const size_t before = bench::allocations.load();
    for (auto _ : state) bench.Frame();
    state.SetItemsProcessed(state.iterations() * count);
    // The counter is global and never reset, so the value from before the loop is subtracted and
    // the rest divided by the iterations.
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithActiveBehaviours)->Arg(1000);

// Behaviours that override no per-frame hook cost nothing per frame.
void BM_FrameWithIdleBehaviours(benchmark::State& state)
{
    BenchWorld bench;
    for (int i = 0; i < 1000; ++i) bench.world.CreateGameObject("b").AddComponent<Inert>();
    bench.Frame();
    for (auto _ : state) bench.Frame();
}
BENCHMARK(BM_FrameWithIdleBehaviours);

// Builds a root and 19 parts, nested rather than flat. After every fourth part the newest one
// becomes the parent: parts 0 to 3 hang under the root, 4 to 7 under part 3, 8 to 11 under part 7,
// and so on down to 16 to 18 under part 15.
PrefabRef TwentyObjectPrefab()
{
    return MakePrefab("Twenty", [](GameObject& root) {
        root.AddComponent<DorskExtension::Common::RecylableObject>();
        Transform* parent = &root.transform();
        for (int i = 0; i < 19; ++i) {
            GameObject& child = root.world().CreateGameObject("part", parent);
            child.AddComponent<Spinner>();
            if (i % 4 == 3) parent = &child.transform();
        }
    });
}

void BM_Instantiate20ObjectPrefab(benchmark::State& state)
{
    BenchWorld bench;
    PrefabRef prefab = TwentyObjectPrefab();
    for (auto _ : state) {
        GameObject& copy = bench.world.Instantiate(*prefab);
        benchmark::DoNotOptimize(&copy);
        // Clearing away the copy is not timed, but it has to happen in each iteration, or the
        // world would grow and later copies would be made in a fuller one.
        state.PauseTiming();
        Object::Destroy(&copy);
        bench.Frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate20ObjectPrefab);

// Spawn from the pool and hand back: the steady state of a match, with no allocation of objects.
void BM_PoolSpawnAndRecycle(benchmark::State& state)
{
    BenchWorld bench;
    auto& pool = bench.world.CreateGameObject("Pool").AddComponent<DorskExtension::Common::PoolObjects>();
    PrefabRef coin = MakePrefab("Coin", [](GameObject& root) {
        root.AddComponent<DorskExtension::Common::RecylableObject>();
        root.world().CreateGameObject("Mesh", &root.transform());
    });
    // One spawn and return before counting, so that the first instance is already made when the
    // loop starts.
    pool.SpawnObject(coin, Vector3(0.f))->Recyle();
    const size_t before = bench::allocations.load();
    for (auto _ : state) {
        auto* instance = pool.SpawnObject(coin, Vector3(1.f, 0.f, 2.f));
        // Returned before the next spawn, so the loop never has more than one coin out.
        instance->Recyle();
    }
    state.counters["allocations_per_iteration"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PoolSpawnAndRecycle);

}  // namespace
