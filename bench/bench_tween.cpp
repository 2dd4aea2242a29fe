/*
 * Measures the tween engine at three levels: the manager's update alone, a whole world frame, and
 * the constant starting and finishing of short tweens. Each benchmark builds a scene of boxes and
 * attaches tweens to their transforms. Those with endless tweens run one frame before noting the
 * allocation counter, which keeps the cost of starting the tweens out of the result.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "CountingAllocator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace {

using namespace engine;

// A world with one object per tween, stepped once so the tweens have read their start values.
struct Scene {
    explicit Scene(int count) : clock(std::make_shared<SteppedClock>()), world(clock)
    {
        // Room for three tweens per box, since a sequence and its two moves already make three:
        // 1000 boxes reserve 3000.
        world.Subsystem<TweenManager>().Reserve(static_cast<size_t>(count) * 3);
        for (int i = 0; i < count; ++i) {
            transforms.push_back(&world.CreateGameObject("Box").transform());
        }
    }
    void Frame()
    {
        clock->Advance(1.0 / 60.0);
        world.RunFrame();
    }

    // Declared before the world because members are initialised in this order and the world is
    // built from the clock.
    std::shared_ptr<SteppedClock> clock;
    World world;
    // Not owned: the pointers refer to objects in the world and hold as long as those objects
    // live.
    std::vector<Transform*> transforms;
};

// One tween update over count running position tweens (endless yoyo, the default ease).
void BM_UpdateRunningTweens(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    for (Transform* transform : scene.transforms) {
        DOMove(*transform, {1.f, 2.f, 3.f}, 0.75f).SetLoops(-1, LoopType::Yoyo);
    }
    scene.Frame();
    TweenManager& manager = scene.world.Subsystem<TweenManager>();
    size_t before = bench::allocations.load();
    // Update is called directly and the clock stands still, so the rest of a frame's work stays
    // out of the figure.
    for (auto _ : state) manager.Update();
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations()));
    // One iteration counts as one item per tween, so with 10000 tweens the rate reads as tweens
    // updated per second, comparable with the run of 1000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateRunningTweens)->Arg(1000)->Arg(10000);

// The same count as sequences of two moves and a callback, looping for ever.
void BM_UpdateRunningSequences(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    int calls = 0;
    for (Transform* transform : scene.transforms) {
        // The steps run one after another: 0.5 s of moving, 0.5 s of scaling, then the callback,
        // so one loop lasts 1 s. The callback holds a reference to calls, which must therefore
        // outlive the updates.
        DOTween::Sequence()
            .Append(DOMoveX(*transform, 1.f, 0.5f))
            .Append(DOScale(*transform, 2.f, 0.5f))
            .AppendCallback([&calls] { ++calls; })
            .SetLoops(-1);
    }
    scene.Frame();
    TweenManager& manager = scene.world.Subsystem<TweenManager>();
    size_t before = bench::allocations.load();
    for (auto _ : state) manager.Update();
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_UpdateRunningSequences)->Arg(1000);

// A whole headless frame (world bookkeeping included) with count running tweens.
void BM_FrameWithRunningTweens(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    for (Transform* transform : scene.transforms) {
        // Incremental loops carry on from where the last one ended, so the box keeps turning
        // instead of jumping back every 2 s (120 frames).
        DOLocalRotate(*transform, {0.f, 0.f, 360.f}, 2.f, RotateMode::LocalAxisAdd)
            .SetLoops(-1, LoopType::Incremental);
    }
    scene.Frame();
    size_t before = bench::allocations.load();
    for (auto _ : state) scene.Frame();
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithRunningTweens)->Arg(1000);

// Churn: every frame 100 short tweens complete and 100 new ones start on pooled records.
void BM_CreateAndFinishTweens(benchmark::State& state)
{
    Scene scene(100);
    for (auto _ : state) {
        // With a duration of zero the tweens can finish in the frame that follows, so they don't
        // pile up from one iteration to the next.
        for (Transform* transform : scene.transforms) DOMoveX(*transform, 1.f, 0.f);
        scene.Frame();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateAndFinishTweens);

}  // namespace
