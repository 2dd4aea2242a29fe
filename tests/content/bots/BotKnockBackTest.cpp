/*
 * Checks how a blow slides a hider bot and what the slide does to its navigation agent. KnockBack
 * puts in a fixed speed and stops the turning, and the bot's own speed returns when the slide ends
 * or when ResetAllState cancels it. The log lines tell a finished slide from a cancelled one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/content/bots/BotTestScene.h"

using engine::Vector3;
using tavrin::test::BotTestScene;

namespace {

// A hider bot in play at the origin, a seeker 1 unit west of it, and a wall east whose mesh edge lies
// 3 units from the hider.
class BotKnockBackTest : public ::testing::Test {
protected:
    BotKnockBackTest()
    {
        content::LevelMap layout = BotTestScene::Room();
        // The mesh edge lies at 3.75 - 0.25 (half the wall) - 0.5 (the mesh's margin) = 3, so a
        // slide that ends one unit short stops at x = 2.
        layout.walls.push_back(BotTestScene::Wall({3.75f, 1.f, 0.f}, {0.5f, 2.f, 10.f}));
        layout.hiderSpawns = {{0.f, 0.f, 0.f}};
        layout.seekerSpawns = {{-1.f, 0.f, 0.f}};
        scene.PlacePair(scene.Build(layout));
        scene.roster->CallAllCharacterToPlay();
    }

    BotTestScene scene;
};

TEST_F(BotKnockBackTest, TowardsAWallTheSlideEndsOneUnitShortOfTheMeshEdge)
{
    BotHiderTavrin& hider = *scene.hider;
    engine::NavMeshAgent& agent = *hider.Mover()->NavMeshAgent();
    const float speed = agent.speed();

    hider.KnockBack(scene.seeker);
    EXPECT_TRUE(hider.isKnockingBack);
    EXPECT_EQ(agent.speed(), NavMeshAgentControllerTavrin::KNOCK_BACK_SPEED);
    EXPECT_EQ(agent.angularSpeed(), 0.f);
    scene.host.StepSeconds(1.0);
    // If this blow restarted the slide, it would run until 3 s; ignored, the slide ends between
    // the checks at 1.95 s and 2.05 s.
    hider.KnockBack(scene.seeker);  // a second blow while sliding is ignored
    scene.host.StepSeconds(0.95);
    const Vector3 at = hider.transform().position();
    EXPECT_NEAR(at.x, 2.f, 0.05f);
    EXPECT_NEAR(at.z, 0.f, 0.05f);
    EXPECT_TRUE(hider.isKnockingBack) << "the slide lasts 2 s of real time";

    scene.host.StepSeconds(0.1);
    EXPECT_FALSE(hider.isKnockingBack);
    EXPECT_EQ(agent.speed(), speed) << "the speed comes back after the slide";
    const auto lines = scene.host.log().Texts(engine::LogLevel::Info);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Knock back"), 1);
    EXPECT_TRUE(scene.host.log().Contains("Prev speed: " + std::to_string(static_cast<int>(speed))));
    EXPECT_TRUE(scene.host.log().Contains("end knock back"));
}

TEST_F(BotKnockBackTest, APlacementDuringTheSlideGivesTheBotBackItsOwnSpeed)
{
    BotHiderTavrin& hider = *scene.hider;
    const float speed = hider.Mover()->NavMeshAgent()->speed();
    hider.KnockBack(scene.seeker);
    hider.ResetAllState(Vector3(0.f));
    // This runs past the 2 s a slide lasts, so one still pending would have logged its end by now.
    scene.host.StepSeconds(2.5);
    EXPECT_EQ(hider.Mover()->NavMeshAgent()->speed(), speed);
    EXPECT_FALSE(scene.host.log().Contains("end knock back")) << "the cancelled slide never finishes";
}

}  // namespace
