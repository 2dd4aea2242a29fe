/*
 * Times world frames with services idle, with an advertisement up and after it has closed, and
 * times the planning of daily reminders. The frame benchmarks first run untimed frames to settle
 * the world, then note the shared allocation counter, time one frame per iteration and report the
 * counter's growth per frame. Time comes from a stepped clock, so each frame advances the world by
 * 1/60 s however long it really takes.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CountingAllocator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Services.h"
#include "game/Scripts/Services/Alarm.h"
#include "game/Scripts/Services/AlarmManager.h"

namespace {

namespace fs = std::filesystem;
using engine::services::AdKind;
using engine::services::LocalAdNetwork;
using engine::services::Services;

// A world with its own preferences store. The world is held by pointer so that it can be built
// after the store opens and destroyed before the store closes.
class ScopedWorld {
public:
    ScopedWorld() : dir_(fs::temp_directory_path() / ("tavrin-bench-services-" + std::to_string(getpid())))
    {
        // The folder name holds the process id, so benchmarks in one process reuse it in turn;
        // clearing it here gives each an empty store.
        fs::remove_all(dir_);
        engine::PlayerPrefs::Open(dir_ / "prefs.db");
        world = std::make_unique<engine::World>(clock);
    }
    ~ScopedWorld()
    {
        // The reverse of construction: the world goes while the store is still open, and the
        // folder goes once the store is closed.
        world.reset();
        engine::PlayerPrefs::Close();
        fs::remove_all(dir_);
    }
    void Frame()
    {
        clock->Advance(1.0 / 60.0);
        world->RunFrame();
    }

    std::shared_ptr<engine::SteppedClock> clock = std::make_shared<engine::SteppedClock>();
    std::unique_ptr<engine::World> world;

private:
    fs::path dir_;
};

// Call it right after the timed loop with the counter value noted just before it. kAvgIterations
// divides the difference by the iteration count: 600 allocations over 200 frames show as 3.
void ReportAllocations(benchmark::State& state, size_t before)
{
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::allocations - before),
                                                        benchmark::Counter::kAvgIterations);
}

// A frame of a world whose services all exist and have nothing to do.
void BM_ServicesIdleFrame(benchmark::State& state)
{
    ScopedWorld scoped;
    Services& services = Services::Of(*scoped.world);
    services.ads();
    services.attribution();
    services.analytics();
    services.remoteConfig();
    services.notifications();
    for (int i = 0; i < 10; ++i) scoped.Frame();
    const size_t before = bench::allocations;
    for (auto _ : state) scoped.Frame();
    ReportAllocations(state, before);
}
BENCHMARK(BM_ServicesIdleFrame);

// A frame while a full-screen advertisement counts down (its overlay laid out and hit-tested).
void BM_AdShowingFrame(benchmark::State& state)
{
    ScopedWorld scoped;
    LocalAdNetwork::Options options;
    options.countdownSeconds = 1e9;  // it never ends during the run
    auto owned = std::make_unique<LocalAdNetwork>(*scoped.world, options);
    // The reference is taken before the move because owned is null afterwards, and the network is
    // still needed to load, show and check the advertisement.
    LocalAdNetwork& network = *owned;
    Services::Of(*scoped.world).SetAds(std::move(owned));
    network.Initialize();
    scoped.Frame();
    network.Load(AdKind::Interstitial, "0123456789abcdef");
    // 40 frames give the load about 0.67 s of simulated time before the show.
    for (int i = 0; i < 40; ++i) scoped.Frame();
    network.Show(AdKind::Interstitial, "0123456789abcdef", "win");
    for (int i = 0; i < 10; ++i) scoped.Frame();
    const size_t before = bench::allocations;
    for (auto _ : state) scoped.Frame();
    ReportAllocations(state, before);
    // Had the advertisement closed during the run, the figures would mix two states, so the run is
    // reported as an error instead.
    if (!network.isShowing()) state.SkipWithError("the ad closed");
}
BENCHMARK(BM_AdShowingFrame);

// The same world once the advertisement has closed: what the overlay itself costs per frame.
void BM_AdClosedFrame(benchmark::State& state)
{
    ScopedWorld scoped;
    LocalAdNetwork::Options options;
    options.countdownSeconds = 0.1;
    options.viewer = LocalAdNetwork::Viewer::WatchesToEnd;
    auto owned = std::make_unique<LocalAdNetwork>(*scoped.world, options);
    LocalAdNetwork& network = *owned;
    Services::Of(*scoped.world).SetAds(std::move(owned));
    network.Initialize();
    scoped.Frame();
    network.Load(AdKind::Interstitial, "0123456789abcdef");
    for (int i = 0; i < 40; ++i) scoped.Frame();
    network.Show(AdKind::Interstitial, "0123456789abcdef", "win");
    // The countdown of 0.1 s spans about 6 frames; 30 frames (0.5 s) leave room for closing before
    // the counter is noted.
    for (int i = 0; i < 30; ++i) scoped.Frame();
    const size_t before = bench::allocations;
    for (auto _ : state) scoped.Frame();
    ReportAllocations(state, before);
    if (network.isShowing()) state.SkipWithError("the ad is still up");
}
BENCHMARK(BM_AdClosedFrame);

// The start-up plan of daily reminders: 31 days of two reminders, replacing the last plan.
void BM_DailyReminderPlan(benchmark::State& state)
{
    ScopedWorld scoped;
    for (auto _ : state) {
        engine::GameObject& object = scoped.world->CreateGameObject("AlarmManager");
        // Inactive while the component is added, so the two reminder times are in place before the
        // manager becomes active.
        object.SetActive(false);
        auto& manager = object.AddComponent<AlarmManager>();
        manager.NotificationSettings.settings = {{"a", 12, 0}, {"b", 20, 0}};
        object.SetActive(true);
        engine::Object::Destroy(&object);
        // The frame is timed too, so an iteration covers creating, activating and destroying the
        // manager plus one world frame.
        scoped.Frame();
    }
}
BENCHMARK(BM_DailyReminderPlan)->Unit(benchmark::kMillisecond);

}  // namespace
