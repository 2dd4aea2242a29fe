#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/DataCatalogues.h"
#include "content/art/ArtSprites.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "game/Scripts/Data/DataManagerTavrin.h"

namespace {

namespace fs = std::filesystem;

// A preference store in its own temporary folder and a world on a stepped clock.
class Fixture {
public:
    Fixture() : dir_(fs::temp_directory_path() / ("tavrin-bench-data-" + std::to_string(getpid())))
    {
        fs::remove_all(dir_);
        engine::PlayerPrefs::Open(dir_ / "prefs.db");
        previousSink_ = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        world_ = std::make_unique<engine::World>(clock_);
    }
    ~Fixture()
    {
        world_.reset();
        engine::Log::SetSink(std::move(previousSink_));
        engine::PlayerPrefs::Close();
        fs::remove_all(dir_);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    // A data store over the shipped content, stepped until its catalogues are in; frames in *frames.
    DataManagerTavrin& Loaded(int* frames = nullptr)
    {
        auto& data = content::AddDataManager(world_->CreateGameObject("DataManager"));
        int count = 0;
        while (!data.IsDataLoaded() && data.LoadError().empty() && count < 1000) {
            clock_->Advance(1.0 / 60.0);
            world_->RunFrame();
            ++count;
        }
        if (frames != nullptr) *frames = count;
        return data;
    }
    void Destroy(DataManagerTavrin& data)
    {
        engine::Object::Destroy(&data.gameObject());
        clock_->Advance(1.0 / 60.0);
        world_->RunFrame();
    }

private:
    fs::path dir_;
    engine::Log::Sink previousSink_;
    std::shared_ptr<engine::SteppedClock> clock_ = std::make_shared<engine::SteppedClock>();
    std::unique_ptr<engine::World> world_;
};

// Registering and parsing every catalogue file, then the data store's one-asset-a-time routine (one
// frame per asset). The time is the parse and resolve work; the frames are stepped, not waited for.
// Icons are painted when first drawn, so none is painted here: BM_PaintEveryIcon is what a screen
// showing them all pays once.
void BM_FullCatalogueLoad(benchmark::State& state)
{
    Fixture fixture;
    int frames = 0;
    for (auto _ : state) {
        auto& data = fixture.Loaded(&frames);
        if (!data.IsDataLoaded()) state.SkipWithError(data.LoadError().c_str());
        state.PauseTiming();
        fixture.Destroy(data);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_FullCatalogueLoad)->Unit(benchmark::kMillisecond);

// Painting every interface icon and catalogue picture (the 128 x 128 sprites, 16 samples a pixel).
void BM_PaintEveryIcon(benchmark::State& state)
{
    const std::vector<std::string>& names = content::ArtSprites::Names();
    for (auto _ : state) {
        for (const std::string& name : names) {
            const auto sprite = content::ArtSprites::Draw(name);
            benchmark::DoNotOptimize(sprite->texture()->pixels32().data());
        }
    }
    state.counters["icons"] = static_cast<double>(names.size());
}
BENCHMARK(BM_PaintEveryIcon)->Unit(benchmark::kMillisecond);

// Every property read goes to the preference store (its in-memory mirror).
void BM_CoinRead(benchmark::State& state)
{
    Fixture fixture;
    auto& data = fixture.Loaded();
    data.SetCoin(500);
    for (auto _ : state) benchmark::DoNotOptimize(data.Coin());
}
BENCHMARK(BM_CoinRead);

// Every set is a committed store write plus the change event.
void BM_CoinWrite(benchmark::State& state)
{
    Fixture fixture;
    auto& data = fixture.Loaded();
    int coins = 0;
    data.OnCoinChange.Add([&coins] { ++coins; });
    std::int32_t value = 0;
    for (auto _ : state) data.SetCoin(++value);
    benchmark::DoNotOptimize(coins);
}
BENCHMARK(BM_CoinWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
