#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

struct Counter : Behaviour {
    void Awake() override { ++awakes; }
    void OnDestroy() override { ++destroys; }
    static inline int awakes = 0;
    static inline int destroys = 0;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Counter::awakes = Counter::destroys = 0;
        SceneManager::RegisterScene("Level1", [](Scene&) {
            GameObject& map = World::Get().CreateGameObject("Map");
            map.AddComponent<Counter>();
            World::Get()
                .CreateGameObject("Marker", &map.transform())
                .transform()
                .SetLocalPosition({0.f, 1.f, 0.f});
        });
    }
    tavrin::test::HeadlessWorld headless;
};

}  // namespace

TEST_F(SceneTest, LoadingIsAdditiveAsynchronousAndKeepsTheActiveScene)
{
    auto operation = SceneManager::LoadSceneAsync("Level1");
    ASSERT_NE(operation, nullptr);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(Counter::awakes, 0);
    headless.Step();
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(Counter::awakes, 1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");

    GameObject* map = headless.Find("Map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->scene()->name(), "Level1");
    // Objects created during play land in the main scene.
    EXPECT_EQ(headless.Create("Spawned").scene(), &SceneManager::GetActiveScene());
}

TEST_F(SceneTest, UnloadTakesTheEarliestCopyAndSparesObjectsMovedToMain)
{
    SceneManager::LoadSceneAsync("Level1");
    headless.Step();
    GameObject* firstMap = headless.Find("Map");
    firstMap->transform().Find("Marker")->SetLocalPosition({0.f, 9.f, 0.f});
    // A bot parented under the main scene survives the unload of its map.
    GameObject& holder = headless.Create("Roster");
    GameObject& bot = headless.Create("Bot", &firstMap->transform());
    bot.transform().SetParent(&holder.transform());

    SceneManager::LoadSceneAsync("Level1");
    headless.Step();
    ASSERT_EQ(SceneManager::sceneCount(), 3);
    auto unload = SceneManager::UnloadSceneAsync("Level1");
    ASSERT_NE(unload, nullptr);
    headless.Step();
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(Counter::destroys, 1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);

    // The copy left is the fresh one, with its marker at the authored height.
    GameObject* map = headless.Find("Map");
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map, firstMap);
    EXPECT_EQ(map->transform().Find("Marker")->localPosition().y, 1.f);
    EXPECT_NE(headless.Find("Roster/Bot"), nullptr);
}

TEST_F(SceneTest, UnknownScenesAreReportedNotLoaded)
{
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Nope"), nullptr);
    EXPECT_EQ(headless.log().Count(LogLevel::Error), 2u);
}

TEST_F(SceneTest, ResourcesLoadByPathAndReportWrongTypes)
{
    Resources::Register<std::string>("Data/Greeting", std::make_shared<std::string>("hello"));
    int loads = 0;
    Resources::RegisterLoader<int>("Data/Lazy", [&loads] {
        ++loads;
        return std::make_shared<int>(42);
    });
    EXPECT_EQ(*Resources::Load<std::string>("Data/Greeting"), "hello");
    EXPECT_EQ(Resources::Load<std::string>("Data/Missing"), nullptr);
    EXPECT_EQ(Resources::Load<int>("Data/Greeting"), nullptr);
    EXPECT_TRUE(headless.log().Contains("not of the requested type"));

    auto request = Resources::LoadAsync("Data/Lazy");
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(loads, 0);
    headless.Step();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(*request->asset<int>(), 42);
    EXPECT_THROW(request->asset<std::string>(), InvalidCastError);
    EXPECT_EQ(*Resources::Load<int>("Data/Lazy"), 42);
    EXPECT_EQ(loads, 1);
    Resources::Unregister("Data/Greeting");
    Resources::Unregister("Data/Lazy");
}
