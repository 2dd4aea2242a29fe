// One frame of the game's logic with the bots of a level: decisions, escape fans and chases, the
// roster's nearest-opponent refresh, the physics step with the attackers' ray fans, the agents and
// their separation, animation. Nothing is rendered. Also the bake of every shipped map.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "CountingAllocator.h"
#include "content/DataCatalogues.h"
#include "content/LevelScenes.h"
#include "content/animation/AnimatorControllers.h"
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelMap.h"
#include "content/templates/BotTemplates.h"
#include "content/templates/CharacterTemplates.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Characters/BotTavrin.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"
#include "game/Scripts/Match/ListLevelDataTavrin.h"
#include "game/Scripts/Match/MapTavrin.h"

namespace {

using engine::Vector3;

constexpr double kFrame = 1.0 / 60.0;

// A world with the pool, the roster and a map; bots placed as a match places them, looks and sight
// ranges as the level gives them. A match that ends is placed again at once (outside the timing).
class Arena {
public:
    Arena() : clock(std::make_shared<engine::SteppedClock>()), world(clock)
    {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        engine::Random::InitState(7);
        content::RegisterAnimatorControllers(content::ContentDirectory());
        content::CharacterTemplates::RegisterTemplates();
        world.CreateGameObject("Pool").AddComponent<DorskExtension::Common::PoolObjects>();
        roster = &content::BotTemplates::AddRoster(world.CreateGameObject("Characters"));
        roster->OnTeamWin.Add([this](Team winner) {
            roster->FinishGame(winner);
            over = true;
        });
        ghost->FullBodyPrefab =
            engine::Resources::Load<engine::Prefab>("Prefabs/Characters/GhostClassic/FullBody");
    }

    bool LoadScene(const std::string& name)
    {
        content::RegisterLevelScenes();
        auto load = engine::SceneManager::LoadSceneAsync(name);
        for (int i = 0; load && !load->isDone() && i < 10; ++i) Frame();
        engine::Scene* scene = engine::SceneManager::GetSceneByName(name);
        if (!scene || scene->rootObjects().empty()) return false;
        Frame();
        map = scene->rootObjects().front()->GetComponent<MapTavrin>();
        return map != nullptr;
    }

    void Build(const content::LevelMap& layout)
    {
        engine::GameObject* root = nullptr;
        world.BuildSceneNow("Arena",
                            [&](engine::Scene&) { root = &content::LevelBuilder::Build(layout, "Arena"); });
        Frame();
        map = root->GetComponent<MapTavrin>();
    }

    void Place(int hiders, int seekers, float hiderSight, float seekerSight)
    {
        roster->CreateCharacters(*map, hiders, seekers);
        for (BotTavrin* hider : roster->CreatedHiderBots()) hider->rangeToSeeNearestOpponent = hiderSight;
        for (BotTavrin* seeker : roster->CreatedSeekerBots()) {
            seeker->SetData(ghost);
            seeker->rangeToSeeNearestOpponent = seekerSight;
        }
        roster->CallAllCharacterToPlay();
        over = false;
    }

    // What the match does every frame while playing, then the frame itself.
    void Frame()
    {
        if (roster && !over) roster->CheckAndSetNearestOpponent();
        clock->Advance(kFrame);
        world.RunFrame();
    }

    std::shared_ptr<engine::SteppedClock> clock;
    engine::World world;
    GameCharactersControllerTavrin* roster = nullptr;
    MapTavrin* map = nullptr;
    std::shared_ptr<CharacterDataTavrin> ghost = std::make_shared<CharacterDataTavrin>();
    bool over = false;
};

// Runs frames, placing the bots again (untimed) whenever a team has been emptied.
template <class PlaceFn>
void RunFrames(benchmark::State& state, Arena& arena, PlaceFn place)
{
    // Past the blindfold, and long enough for buffers to reach their working sizes.
    for (int i = 0; i < 600; ++i) {
        if (arena.over) place();
        arena.Frame();
    }
    size_t allocations = 0;
    size_t frames = 0;
    int rounds = 0;
    for (auto _ : state) {
        if (arena.over) {
            state.PauseTiming();
            place();
            ++rounds;
            state.ResumeTiming();
        }
        const size_t before = bench::allocations.load();
        arena.Frame();
        allocations += bench::allocations.load() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["rounds"] = rounds;
}

// The largest shipped level: the last of the catalogue, with its bots and one more on the player's side.
void BM_GameLogicFrameLargestLevel(benchmark::State& state)
{
    const auto levels =
        ListLevelDataTavrin::LoadFromJson(content::ContentDirectory() / "levels" / "ListLevelData.json");
    if (!levels) return state.SkipWithError("no level catalogue");
    const LevelData* largest = &levels->Datas.front();
    for (const LevelData& level : levels->Datas)
        if (level.NumOfHider + level.NumOfSeeker >= largest->NumOfHider + largest->NumOfSeeker)
            largest = &level;
    Arena arena;
    if (!arena.LoadScene(largest->SceneName)) return state.SkipWithError("the map did not load");
    const bool playerSeeks = largest->PlayerTeam == Team::Seeker;
    auto place = [&] {
        arena.Place(largest->NumOfHider + (playerSeeks ? 0 : 1), largest->NumOfSeeker + (playerSeeks ? 1 : 0),
                    largest->SeekerRange, largest->HiderRange);
    };
    place();
    state.SetLabel(largest->SceneName + ", " + std::to_string(arena.roster->CreatedHiderBots().size()) +
                   " hiders + " + std::to_string(arena.roster->CreatedSeekerBots().size()) + " seekers");
    RunFrames(state, arena, place);
}
BENCHMARK(BM_GameLogicFrameLargestLevel)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// 100 bots (30 seekers, 70 hiders) on a 60 x 60 map with 40 obstacles and 100 spawn points.
content::LevelMap LargeMap()
{
    content::LevelMap layout;
    layout.size = {60.f, 60.f};
    uint32_t seed = 2463534242u;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 40; ++i) {
        content::LevelMap::Box box;
        box.position = {(next() - 0.5f) * 50.f, 1.f, (next() - 0.5f) * 50.f};
        box.size = {1.f + 3.f * next(), 2.f, 1.f + 3.f * next()};
        layout.obstacles.push_back(box);
    }
    // Spawn points on a grid, skipping any inside an obstacle.
    for (float x = -27.f; x <= 27.f && layout.hiderSpawns.size() < 70; x += 4.5f)
        for (float z = -27.f; z <= 27.f && layout.hiderSpawns.size() < 70; z += 3.f) {
            bool free = true;
            for (const auto& box : layout.obstacles) free = free && !box.Contains({x, 0.f, z});
            if (free) (z < 0.f ? layout.seekerSpawns : layout.hiderSpawns).push_back({x, 0.f, z});
        }
    layout.seekerSpawns.resize(std::min<size_t>(layout.seekerSpawns.size(), 30));
    return layout;
}

void BM_GameLogicFrameHundredBots(benchmark::State& state)
{
    Arena arena;
    arena.Build(LargeMap());
    auto place = [&] { arena.Place(70, 30, 6.f, 7.f); };
    place();
    state.SetLabel(std::to_string(arena.roster->CreatedHiderBots().size()) + " hiders + " +
                   std::to_string(arena.roster->CreatedSeekerBots().size()) + " seekers");
    RunFrames(state, arena, place);
}
BENCHMARK(BM_GameLogicFrameHundredBots)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BakeShippedMap(benchmark::State& state)
{
    const std::string name(content::LevelSceneNames()[static_cast<size_t>(state.range(0))]);
    std::string error;
    const auto map =
        content::LevelMap::LoadFromFile(content::LevelMapFile(name, content::ContentDirectory()), &error);
    if (!map) return state.SkipWithError(error.c_str());
    engine::World world(std::make_shared<engine::SteppedClock>());
    engine::NavMeshWorld& navigation = world.Subsystem<engine::NavMeshWorld>();
    const auto sources = content::LevelBuilder::NavigationSources(*map);
    for (auto _ : state) benchmark::DoNotOptimize(navigation.Bake(sources, map->navigation, 1));
    state.SetLabel(name + ", " + std::to_string(navigation.PolygonCount(1)) + " polygons");
}
BENCHMARK(BM_BakeShippedMap)
    ->DenseRange(0, static_cast<int>(content::LevelSceneNames().size()) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
