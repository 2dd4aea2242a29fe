/*
 * Plays the shipped maps and levels with real bots to find places where they cannot walk or get
 * stuck. The first suite asks the navigation mesh for a path between spawn points in both
 * directions, then walks one bot around them. The second runs each catalogue level for two minutes
 * of game time, placing a new round after each win, and tracks how long a bot that has a path
 * stays on the spot. Both start from a scene loaded by name, whose map must be checked for null
 * before use.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/DataCatalogues.h"
#include "content/LevelScenes.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "game/Scripts/Match/LevelData.h"
#include "game/Scripts/Match/ListLevelDataTavrin.h"
#include "tests/content/bots/BotTestScene.h"

using engine::Vector3;
using tavrin::test::BotTestScene;

namespace {

// A shipped map scene loaded the way a match loads it, with the roster and the bot templates.
class ShippedMapScene : public BotTestScene {
public:
    // Any failed step returns early and leaves map null, since a constructor cannot use
    // GoogleTest's fatal assertions; each test asserts on map first. Loading gets at most ten
    // frames.
    explicit ShippedMapScene(const std::string& sceneName)
    {
        content::RegisterLevelScenes();
        const auto load = engine::SceneManager::LoadSceneAsync(sceneName);
        if (!load || !host.StepUntil([&] { return load->isDone(); }, 10)) return;
        engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName);
        if (!scene || scene->rootObjects().empty()) return;
        host.Step();  // the map's first frame
        map = scene->rootObjects().front()->GetComponent<MapTavrin>();
    }

    MapTavrin* map = nullptr;
};

// The order is hiders, seekers, then the player's point, which must exist because callers
// dereference each entry.
std::vector<engine::Transform*> SpawnPoints(const MapTavrin& map)
{
    std::vector<engine::Transform*> points = map.HiderAvailablePositions();
    points.insert(points.end(), map.SeekerAvailablePositions().begin(), map.SeekerAvailablePositions().end());
    points.push_back(map.PlayerPos());
    return points;
}

class ShippedMapBotsTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(ShippedMapBotsTest, ABotWalksFromEverySpawnPointToEveryOther)
{
    ShippedMapScene scene{std::string(GetParam())};
    ASSERT_NE(scene.map, nullptr);
    const std::vector<engine::Transform*> points = SpawnPoints(*scene.map);
    // Guards against a map with hardly any points, on which the loops below would pass without
    // testing much.
    ASSERT_GE(points.size(), 3u);

    engine::NavMeshPath path;
    for (engine::Transform* from : points) {
        for (engine::Transform* to : points) {
            ASSERT_TRUE(engine::NavMesh::CalculatePath(from->position(), to->position(),
                                                       engine::NavMesh::AllAreas, path));
            // Not fatal, so one run names each unreachable pair. Both directions are tried, and a
            // point paired with itself as well.
            EXPECT_EQ(path.status, engine::NavMeshPathStatus::Complete)
                << from->gameObject().name() << " -> " << to->gameObject().name();
        }
    }

    // One bot walks the round of every point, each leg from the previous point, with the game's agent.
    scene.roster->CreateCharacters(*scene.map, 1, 0);
    BotTavrin& bot = *scene.roster->CreatedHiderBots().at(0);
    bot.StartPlay();
    bot.isActiving = false;  // in play but not deciding: only the test gives it destinations
    engine::NavMeshAgent& agent = *bot.Mover()->NavMeshAgent();
    for (size_t i = 0; i < points.size(); ++i) {
        engine::Transform& from = *points[i];
        // The modulo closes the round: with three points the legs are 0 to 1, 1 to 2 and 2 to 0.
        engine::Transform& to = *points[(i + 1) % points.size()];
        SCOPED_TRACE(from.parent()->gameObject().name() + "/" + from.gameObject().name() + " -> " +
                     to.parent()->gameObject().name() + "/" + to.gameObject().name());
        // Starting each leg with a warp keeps a failed leg from spoiling the next one.
        ASSERT_TRUE(agent.Warp(from.position()));
        ASSERT_TRUE(agent.SetDestination(to.position()));
        // Arrival is measured on the ground plane, so a height difference between the bot and the
        // marker does not matter. The limit is 1200 frames, or 20 seconds at 60 frames a second.
        EXPECT_TRUE(scene.host.StepUntil(
            [&] {
                return glm::length(BotTestScene::Flat(bot.transform().position() - to.position())) < 0.3f;
            },
            60 * 20));
    }
    // The message after the check is evaluated on failure alone, so front() is not reached with an
    // empty list.
    EXPECT_TRUE(scene.host.log().errors().empty()) << scene.host.log().errors().front();
}

INSTANTIATE_TEST_SUITE_P(Maps, ShippedMapBotsTest, ::testing::ValuesIn(content::LevelSceneNames()),
                         [](const auto& info) { return std::string(info.param); });

// Every level of the catalogue, with its bots, for two minutes of game time; the player's side is
// played by one more bot. A match that ends is placed again three seconds later.
class ShippedLevelPlayTest : public ::testing::TestWithParam<int> {};

// Also called while the tests are being registered, to learn how many levels there are, so a
// failed load yields an empty list instead of an assertion.
std::vector<LevelData> Levels()
{
    const auto list =
        ListLevelDataTavrin::LoadFromJson(content::ContentDirectory() / "levels" / "ListLevelData.json");
    return list ? list->Datas : std::vector<LevelData>{};
}

TEST_P(ShippedLevelPlayTest, NoBotStandsStillForMoreThanFiveSecondsWhileItWantsToMove)
{
    const std::vector<LevelData> levels = Levels();
    ASSERT_LT(static_cast<size_t>(GetParam()), levels.size());
    const LevelData& level = levels[static_cast<size_t>(GetParam())];
    ShippedMapScene scene{level.SceneName};
    ASSERT_NE(scene.map, nullptr);
    GameCharactersControllerTavrin& roster = *scene.roster;

    bool over = false;
    double nextRound = -1.0;
    // The handler captures locals by reference and just schedules the next round. Placing is left
    // to the frame loop, so the roster is not refilled from inside its own event.
    roster.OnTeamWin.Add([&](Team winner) {
        roster.FinishGame(winner);
        over = true;
        nextRound = engine::Time::time() + 3.0;
    });
    const bool playerSeeks = level.PlayerTeam == Team::Seeker;
    auto place = [&] {
        // One extra bot stands in for the player: a level with 4 hiders and 1 seeker gets 4 and 2
        // when the player seeks, or 5 and 1 when the player hides.
        roster.CreateCharacters(*scene.map, level.NumOfHider + (playerSeeks ? 0 : 1),
                                level.NumOfSeeker + (playerSeeks ? 1 : 0));
        // The ranges cross over: hiders see as far as the level's SeekerRange, and seekers below
        // as far as its HiderRange. Both are set before play starts.
        for (BotTavrin* hider : roster.CreatedHiderBots())
            hider->rangeToSeeNearestOpponent = level.SeekerRange;
        for (BotTavrin* seeker : roster.CreatedSeekerBots()) {
            seeker->SetData(BotTestScene::Ghost());
            seeker->rangeToSeeNearestOpponent = level.HiderRange;
        }
        roster.CallAllCharacterToPlay();
        over = false;
    };
    place();

    // A negative stillSince means that the bot is not being timed at the moment.
    struct Watch {
        Vector3 last{0.f};
        double stillSince = -1.0;
    };
    std::map<BotTavrin*, Watch> watches;
    double worst = 0.0;
    std::string worstBot;
    int rounds = 1;
    const int frames = 120 * 60;
    for (int frame = 0; frame < frames; ++frame) {
        if (over && engine::Time::time() >= nextRound) {
            place();
            ++rounds;
        }
        // Opponents are refreshed before the step, so the bots act on them in the same frame.
        // Between rounds this is skipped.
        if (!over) roster.CheckAndSetNearestOpponent();
        scene.host.Step();
        const double now = engine::Time::time();
        for (const auto* team : {&roster.CreatedHiderBots(), &roster.CreatedSeekerBots()}) {
            for (BotTavrin* bot : *team) {
                // Keyed by bot pointer, so a bot that comes back from the pool in a later round
                // continues its old record. A new record starts at the origin with no time
                // running.
                Watch& watch = watches[bot];
                const Vector3 at = bot->transform().position();
                const engine::NavMeshAgent& agent = *bot->Mover()->NavMeshAgent();
                // A bot counts as wanting to move if it may act and its enabled agent has a path
                // with more than 0.3 units left, the same tolerance the walking test uses for
                // arrival. Standing at the goal is therefore not held against it.
                const bool wantsToMove = bot->CanActing() && agent.isActiveAndEnabled() && agent.hasPath() &&
                                         agent.remainingDistance() > 0.3f;
                // At 60 frames a second, 0.01 units a frame is 0.6 units a second; anything slower
                // counts as standing still.
                const bool moved = glm::length(at - watch.last) > 0.01f;
                watch.last = at;
                if (!wantsToMove || moved) {
                    watch.stillSince = -1.0;
                    continue;
                }
                // The first still frame starts the clock and adds zero. A bot still from second 10
                // to second 12.5 scores 2.5, and one moving frame resets it.
                if (watch.stillSince < 0.0) watch.stillSince = now;
                if (now - watch.stillSince > worst) {
                    worst = now - watch.stillSince;
                    worstBot = bot->name() + " at " + std::to_string(at.x) + ", " + std::to_string(at.z);
                }
            }
        }
    }
    // Checked once after all the rounds, so the run reports the longest stop of any bot and where
    // it happened.
    EXPECT_LE(worst, 5.0) << worstBot << " (" << rounds << " rounds)";
    EXPECT_TRUE(scene.host.log().errors().empty()) << scene.host.log().errors().front();
    // Recorded properties end up in the test report, which shows the numbers of passing runs too.
    RecordProperty("rounds", rounds);
    RecordProperty("worstStill", std::to_string(worst));
}

// Parameters are list indices from 0 while the names count from 1, so index 0 runs as Level1.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelPlayTest, ::testing::Range(0, static_cast<int>(Levels().size())),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace
