// The particle system's frame: bursts, simulation and the camera-facing mesh, with what it allocates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "CountingAllocator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/particles/ParticleSystem.h"

namespace {

// Keeps about `live` particles alive (a burst of 40 every few frames, half a second each) and times
// one frame of the world, which is the particle step and little else.
void BM_ParticleFrame(benchmark::State& state)
{
    const int live = static_cast<int>(state.range(0));
    auto clock = std::make_shared<engine::SteppedClock>();
    engine::World world(clock);
    engine::Random::InitState(1);
    engine::GameObject& camera = world.CreateGameObject("Main Camera");
    camera.SetTag(engine::Camera::kMainCameraTag);
    camera.AddComponent<engine::Camera>();
    auto& particles = world.Subsystem<engine::ParticleSystem>();
    const engine::ParticleEffect burst{.count = 40, .lifetimeMin = 0.5f, .lifetimeMax = 0.5f};
    const int burstEvery = std::max(1, 40 * 30 / live);  // 30 frames of life at 60 per second
    int frame = 0;
    auto step = [&] {
        if (frame++ % burstEvery == 0) particles.Emit(burst, {0.f, 1.f, 0.f});
        clock->Advance(1.0 / 60.0);
        world.RunFrame();
    };
    for (int i = 0; i < 120; ++i) step();  // warm: the live count has settled
    const size_t before = bench::allocations.load();
    for (auto _ : state) step();
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["live"] = particles.aliveCount();
}
BENCHMARK(BM_ParticleFrame)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
