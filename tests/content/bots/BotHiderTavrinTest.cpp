#include <gtest/gtest.h>

#include <vector>

#include "tests/content/bots/BotTestScene.h"

using engine::Vector3;
using tavrin::test::BotTestScene;

namespace {

// The hider stands at the origin with a seeker 3 units south. Straight away (north) runs into a wall
// whose mesh edge lies 2 units off: a dead end. West is walled 2 units off too. East and south are open.
class BotHiderTavrinTest : public ::testing::Test {
protected:
    BotHiderTavrinTest()
    {
        content::LevelMap layout = BotTestScene::Room();
        // Wall faces 2.5 units away; the mesh keeps 0.5 from them.
        layout.walls.push_back(BotTestScene::Wall({0.f, 1.f, 2.75f}, {8.f, 2.f, 0.5f}));
        layout.walls.push_back(BotTestScene::Wall({-2.75f, 1.f, 0.f}, {0.5f, 2.f, 8.f}));
        layout.hiderSpawns = {{0.f, 0.f, 0.f}};
        layout.seekerSpawns = {{0.f, 0.f, -3.f}};
        scene.PlacePair(scene.Build(layout));
        scene.roster->CallAllCharacterToPlay();  // the seeker stays blindfolded where it is
        scene.hider->rangeAvoid = 6.f;
        scene.hider->distanceOffsetNavmeshRaycast = 0.5f;
        scene.hider->rangeToSeeNearestOpponent = 5.f;
        scene.hider->SetNearestOpponent(scene.seeker);
    }

    BotTestScene scene;
};

void ExpectNear(Vector3 actual, Vector3 expected, const char* what, float tolerance = 0.05f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(BotHiderTavrinTest, TheFanHoldsEveryDirectionAndBlockedOnesStopShortOfTheWall)
{
    scene.hider->numOfRay = 2;
    scene.hider->BuildCandidates(scene.seeker->transform().position());
    const std::vector<BotHiderTavrin::DestinationInfor>& fan = scene.hider->Candidates();
    ASSERT_EQ(fan.size(), 5u);
    // Away (north) first, then -90 and +90 degrees about the vertical, then both ways round to the seeker.
    ExpectNear(fan[0].Position, {0.f, 0.f, 1.5f}, "north: the mesh ends 2 away, the point 0.5 back");
    // Near the walls' corner the mesh edge is simplified, up to a voxel off the wall's line.
    ExpectNear(fan[1].Position, {-1.5f, 0.f, 0.f}, "west: walled the same way", 0.3f);
    ExpectNear(fan[2].Position, {6.f, 0.f, 0.f}, "east: open, rangeAvoid away");
    ExpectNear(fan[3].Position, {0.f, 0.f, -6.f}, "south, past the seeker");
    ExpectNear(fan[4].Position, {0.f, 0.f, -6.f}, "south again");
}

TEST_F(BotHiderTavrinTest, WithFourStepsTheFanTurnsInEighths)
{
    scene.hider->numOfRay = 4;
    scene.hider->rangeAvoid = 1.f;  // short enough that no wall is met
    scene.hider->BuildCandidates(scene.seeker->transform().position());
    const auto& fan = scene.hider->Candidates();
    ASSERT_EQ(fan.size(), 9u);
    const float expected[] = {0.f, -45.f, 45.f, -90.f, 90.f, -135.f, 135.f, -180.f, 180.f};
    for (size_t i = 0; i < fan.size(); ++i) {
        const Vector3 want = engine::AngleAxis(expected[i], engine::Vector3Up) * Vector3(0.f, 0.f, 1.f);
        ExpectNear(fan[i].Position, want, "fan direction");
    }
}

// Which candidate wins for a fan size: the one the seeker has the longest walk to.
struct ChoiceCase {
    int numOfRay;
    Vector3 expected;
    // Where the flight ends: stuck in the dead end, or out of the seeker's sight.
    bool trapped;
    const char* why;
};

class BotHiderChoiceTest : public BotHiderTavrinTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(BotHiderChoiceTest, TheLongestPathFromTheSeekerWinsAndTheBotRunsThere)
{
    const ChoiceCase& c = GetParam();
    scene.hider->numOfRay = c.numOfRay;
    scene.host.Step();  // one decision step: the seeker is in sight
    const engine::NavMeshAgent* agent = scene.hider->Mover()->NavMeshAgent();
    ExpectNear(agent->destination(), c.expected, c.why);
    scene.host.StepSeconds(1.5);
    const Vector3 at = BotTestScene::Flat(scene.hider->transform().position());
    if (c.trapped) {
        EXPECT_LT(glm::distance(at, c.expected), 0.3f) << c.why;
    } else {
        EXPECT_GT(glm::distance(at, scene.seeker->transform().position()),
                  scene.hider->rangeToSeeNearestOpponent)
            << c.why;
        EXPECT_GT(at.x, 3.f) << c.why;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FanSizes, BotHiderChoiceTest,
    ::testing::Values(ChoiceCase{0, {0.f, 0.f, 1.5f}, true, "only straight away: into the dead end"},
                      ChoiceCase{2, {6.f, 0.f, 0.f}, false, "the open side beats the dead end"},
                      ChoiceCase{4, {6.f, 0.f, 0.f}, false, "still the open side with diagonals"}),
    [](const auto& info) { return "NumOfRay" + std::to_string(info.param.numOfRay); });

TEST_F(BotHiderTavrinTest, OutOfSightItKeepsItsEscapeUntilTheWanderingDelayIsOver)
{
    scene.hider->numOfRay = 2;
    scene.host.Step();
    const float wakeUp = scene.hider->NextTimeChangeDest();
    EXPECT_GT(wakeUp, static_cast<float>(engine::Time::time()) + 1.9f)
        << "each escape step delays the wandering";
    scene.hider->rangeToSeeNearestOpponent = 0.f;  // the seeker drops out of sight
    scene.host.Step();
    EXPECT_FLOAT_EQ(scene.hider->NextTimeChangeDest(), wakeUp);
    ExpectNear(scene.hider->Mover()->NavMeshAgent()->destination(), {6.f, 0.f, 0.f}, "still escaping east");
}

TEST_F(BotHiderTavrinTest, AKilledHiderLeavesTheRosterWhoeverStruck)
{
    ASSERT_EQ(scene.roster->ActivingHiders().size(), 1u);
    int wins = 0;
    scene.roster->OnTeamWin.Add([&](Team winner) {
        EXPECT_EQ(winner, Team::Seeker);
        ++wins;
    });
    scene.hider->BeKilled(nullptr);
    scene.hider->BeKilled(nullptr);  // a second blow on the dead changes nothing
    EXPECT_TRUE(scene.roster->ActivingHiders().empty());
    EXPECT_EQ(wins, 1);
}

}  // namespace
