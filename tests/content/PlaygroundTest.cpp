/*
 * Runs the main scene in a headless world and checks that it loads, that key presses reach the
 * player and that run settings take effect. The first test builds the scene directly, while the
 * others go through PlaygroundRun, which lets them choose settings before the scene is built. The
 * player may need several steps to appear, so a test first waits for its object, then lets the
 * scene run or reads the loaded data. Keys go through the static Input state, so a test that
 * presses one releases it again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/MainScene.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/Scripts/Combat/ArrowTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/RunSettingsTavrin.h"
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
    // The text after << is evaluated just when the check fails, so front() isn't called on an
    // empty list.
    EXPECT_TRUE(headless.log().errors().empty()) << headless.log().errors().front();
}

namespace {

// The main scene in a headless world whose run settings were chosen first, as the game's session does.
struct PlaygroundRun {
    explicit PlaygroundRun(const std::function<void(RunSettingsTavrin&)>& choose)
    {
        // The choice goes in before PopulateScene, so the settings are already in place when the
        // scene starts to pick and load its level.
        choose(RunSettingsTavrin::Of(headless.world()));
        headless.world().PopulateScene(headless.world().activeScene(), content::BuildMainScene);
    }
    bool PlayerIsIn()
    {
        return headless.StepUntil([&] { return headless.Find("PlaygroundCast/Player") != nullptr; }, 600);
    }
    size_t ActiveArrows()
    {
        size_t count = 0;
        for (GameObject* root : headless.world().activeScene().rootObjects()) {
            for (ArrowTavrin* arrow : root->GetComponentsInChildren<ArrowTavrin>()) {
                // An arrow that exists but is switched off, by itself or through a parent, doesn't
                // count as fired.
                if (arrow->gameObject().activeInHierarchy()) ++count;
            }
        }
        return count;
    }

    tavrin::test::HeadlessWorld headless;
};

}  // namespace

TEST(PlaygroundTest, RFiresAnArrowFromThePlayerOnlyWithTheDevelopmentKeys)
{
    for (const bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "--dev" : "without --dev");
        PlaygroundRun run([dev](RunSettingsTavrin& settings) { settings.developmentKeys = dev; });
        ASSERT_TRUE(run.PlayerIsIn());
        run.headless.Step(5);
        Input::PressKey(KeyCode::R);
        run.headless.Step(2);
        Input::ReleaseKey(KeyCode::R);
        run.headless.Step(2);
        // R stays down for two steps yet one arrow is expected, so a shot belongs to the press and
        // not to each step the key is held.
        EXPECT_EQ(run.ActiveArrows(), dev ? 1u : 0u);
        EXPECT_TRUE(run.headless.log().errors().empty()) << run.headless.log().errors().front();
    }
}

TEST(PlaygroundTest, TheChosenLevelIsShownInsteadOfTheCurrentOne)
{
    PlaygroundRun run([](RunSettingsTavrin& settings) { settings.levelOverride = 2; });
    ASSERT_TRUE(run.PlayerIsIn());
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    ASSERT_TRUE(data && data->levelDatas && data->levelDatas->Datas.size() > 2);
    const std::string& chosen = data->levelDatas->Datas[2].SceneName;
    // With equal names the two checks below would contradict each other, one wanting the scene
    // loaded and the other wanting it absent.
    ASSERT_NE(chosen, data->CurrentLevelData()->SceneName)
        << "the fixture needs a level other than the current";
    EXPECT_NE(SceneManager::GetSceneByName(chosen), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName(data->CurrentLevelData()->SceneName), nullptr);
}
