#include <gtest/gtest.h>

#include "content/MainScene.h"
#include "engine/core/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "support/HeadlessWorld.h"

using namespace engine;

TEST(PlaygroundTest, TheCurrentLevelLoadsWithItsCastAndTheKeysWalkThePlayer)
{
    tavrin::test::HeadlessWorld headless;
    headless.world().PopulateScene(headless.world().activeScene(), content::BuildMainScene);
    ASSERT_TRUE(headless.StepUntil([&] { return headless.Find("PlaygroundCast/Player") != nullptr; }, 600));
    GameObject* cast = headless.Find("PlaygroundCast");
    ASSERT_NE(cast, nullptr);
    auto agents = cast->GetComponentsInChildren<NavMeshAgent>();
    ASSERT_GE(agents.size(), 3u);  // the player and at least one bot of each team
    GameObject* player = headless.Find("PlaygroundCast/Player");
    headless.Step(5);
    const Vector3 start = player->transform().position();

    Input::PressKey(KeyCode::W);
    headless.StepSeconds(1.0);
    Input::ReleaseKey(KeyCode::W);
    headless.Step();
    EXPECT_GT(glm::distance(player->transform().position(), start), 1.f);
    EXPECT_TRUE(headless.log().errors().empty()) << headless.log().errors().front();
}
