// One frame of the game's logic with the bots of a level: decisions, escape fans and chases, the
// roster's nearest-opponent refresh, the physics step with the attackers' ray fans, the agents and
// their separation, animation. Nothing is rendered. Also the bake of every shipped map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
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

// The level of the catalogue with the most characters (the last among equals).
std::optional<LevelData> LargestLevel()
{
    const auto levels =
        ListLevelDataTavrin::LoadFromJson(content::ContentDirectory() / "levels" / "ListLevelData.json");
    if (!levels || levels->Datas.empty()) return std::nullopt;
    const LevelData* largest = &levels->Datas.front();
    for (const LevelData& level : levels->Datas)
        if (level.NumOfHider + level.NumOfSeeker >= largest->NumOfHider + largest->NumOfSeeker)
            largest = &level;
    return *largest;
}

// The largest shipped level: the last of the catalogue, with its bots and one more on the player's side.
void BM_GameLogicFrameLargestLevel(benchmark::State& state)
{
    const std::optional<LevelData> level = LargestLevel();
    if (!level) return state.SkipWithError("no level catalogue");
    const LevelData* largest = &*level;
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

// A square map for `characters` bots at the same crowding whatever their number: 60 x 60 with 40
// obstacles for 100, the area and the obstacles in proportion; spawn points for 70 % hiders and
// 30 % seekers.
content::LevelMap CrowdMap(int characters)
{
    const float side = 60.f * std::sqrt(static_cast<float>(characters) / 100.f);
    const float half = side * 0.5f - 3.f;
    const size_t hiders = static_cast<size_t>(characters - characters * 3 / 10);
    const size_t seekers = static_cast<size_t>(characters * 3 / 10);
    content::LevelMap layout;
    layout.size = {side, side};
    uint32_t seed = 2463534242u;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < characters * 2 / 5; ++i) {
        content::LevelMap::Box box;
        box.position = {(next() - 0.5f) * (side - 10.f), 1.f, (next() - 0.5f) * (side - 10.f)};
        box.size = {1.f + 3.f * next(), 2.f, 1.f + 3.f * next()};
        layout.obstacles.push_back(box);
    }
    // Spawn points on a grid, skipping any inside an obstacle: seekers on one half, hiders on the other.
    for (float x = -half; x <= half; x += 2.5f)
        for (float z = -half; z <= half; z += 2.5f) {
            bool free = true;
            for (const auto& box : layout.obstacles) free = free && !box.Contains({x, 0.f, z});
            if (!free) continue;
            auto& spawns = z < 0.f ? layout.seekerSpawns : layout.hiderSpawns;
            if (spawns.size() < (z < 0.f ? seekers : hiders)) spawns.push_back({x, 0.f, z});
        }
    return layout;
}

// Arg(0) bots, seven hiders to three seekers, on a map sized for them: the cost per frame should
// grow in proportion (seconds/character stays flat), not with the square of the count.
void BM_GameLogicFrameBots(benchmark::State& state)
{
    const int characters = static_cast<int>(state.range(0));
    Arena arena;
    arena.Build(CrowdMap(characters));
    const int seekers = characters * 3 / 10;
    auto place = [&] { arena.Place(characters - seekers, seekers, 6.f, 7.f); };
    place();
    const size_t placed = arena.roster->CreatedHiderBots().size() + arena.roster->CreatedSeekerBots().size();
    state.SetLabel(std::to_string(arena.roster->CreatedHiderBots().size()) + " hiders + " +
                   std::to_string(arena.roster->CreatedSeekerBots().size()) + " seekers");
    RunFrames(state, arena, place);
    state.counters["seconds/character"] =
        benchmark::Counter(static_cast<double>(placed),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameLogicFrameBots)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
