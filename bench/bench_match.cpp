// One whole match, headless, on the level with the most bots: how many times faster than real time
// it plays, what one frame of game logic costs (by the wall clock and by this thread's processor
// time), and what it allocates per frame once play runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "CountingAllocator.h"
#include "content/MainScene.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// This thread's processor time: on a shared machine the wall clock also counts the time other
// processes held the core.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Match {
    std::filesystem::path dir;
    std::shared_ptr<engine::SteppedClock> clock = std::make_shared<engine::SteppedClock>();
    std::unique_ptr<engine::World> world;

    explicit Match(uint64_t seed)
    {
        dir = std::filesystem::temp_directory_path() / ("tavrin-bench-match-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        engine::Random::InitState(seed);
        engine::Input::Reset();
        engine::PlayerPrefs::Open(dir / "prefs.db");
        world = std::make_unique<engine::World>(clock);
    }
    ~Match()
    {
        world.reset();
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
    void Step()
    {
        clock->Advance(kFrame);
        world->RunFrame();
    }
    template <class Condition>
    bool StepUntil(Condition condition, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
};

// The level index with the most bots in the shipped catalogue.
int LargestLevel(const DataManagerTavrin& data)
{
    int best = 0;
    int most = -1;
    const auto& levels = data.levelDatas->Datas;
    for (size_t i = 0; i < levels.size(); ++i) {
        const int bots = levels[i].NumOfHider + levels[i].NumOfSeeker;
        if (bots > most) {
            most = bots;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// The player as the seeker, standing still: the match runs until its timer ends or the seeker bots
// have caught every hider.
void BM_WholeMatchOfTheLargestLevel(benchmark::State& state)
{
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    double frames = 0.0;
    double allocationsPerFrame = 0.0;
    std::string level;
    for (auto _ : state) {
        state.PauseTiming();
        Match match(42);
        match.world->PopulateScene(match.world->activeScene(), content::BuildMainScene);
        match.StepUntil([] { return DataManagerTavrin::Ins()->IsDataLoaded(); }, 600);
        DataManagerTavrin::Ins()->SetCurrentLevel(LargestLevel(*DataManagerTavrin::Ins()));
        GamePlayControllerTavrin& controller = *GamePlayControllerTavrin::Ins();
        controller.LoadLevel();
        match.StepUntil([&] { return controller.CurrentMap() != nullptr; }, 600);
        level = controller.CurrentLevelData()->SceneName;
        controller.StartPlayWithSeekerRole();
        match.StepUntil([&] { return controller.IsPlaying(); }, 600);
        match.StepUntil([] { return false; }, 600);  // warm: past the blindfold, pools filled
        state.ResumeTiming();

        const double gameStart = match.world->time().time;
        const size_t allocationsBefore = bench::allocations.load();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        int played = 0;
        while (controller.IsPlaying() && played < 60 * 600) {
            match.Step();
            ++played;
        }
        const auto end = std::chrono::steady_clock::now();
        cpuSeconds += ThreadCpuSeconds() - cpuStart;
        state.PauseTiming();
        allocationsPerFrame = static_cast<double>(bench::allocations.load() - allocationsBefore) / played;
        wallSeconds += std::chrono::duration<double>(end - start).count();
        gameSeconds += match.world->time().time - gameStart;
        frames += played;
        state.ResumeTiming();
    }
    state.SetLabel(level);
    state.counters["times_real_time"] = gameSeconds / wallSeconds;
    state.counters["us_per_frame"] = wallSeconds / frames * 1e6;
    state.counters["times_real_time_cpu"] = gameSeconds / cpuSeconds;
    state.counters["cpu_us_per_frame"] = cpuSeconds / frames * 1e6;
    state.counters["frames_per_match"] = frames / static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = allocationsPerFrame;
}
BENCHMARK(BM_WholeMatchOfTheLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
