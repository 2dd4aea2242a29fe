/*
 * Loads and unloads level scenes in a headless world and checks that each built map brings one
 * navigation mesh, which goes when its scene goes. The fixture registers the scenes, steps frames
 * until an asynchronous load or unload is done, and counts meshes in the navigation subsystem that
 * all loaded scenes share. The last two tests write their own map file into a temporary folder and
 * redirect the content directory through an environment variable, which has to be in place before
 * the load starts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "content/DataCatalogues.h"
#include "content/LevelScenes.h"
#include "content/levels/LevelBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class LevelSceneLifecycleTest : public testing::Test {
protected:
    void SetUp() override { content::RegisterLevelScenes(); }

    // Runs frames until the operation is done.
    void Finish(const std::shared_ptr<engine::AsyncOperation>& operation)
    {
        // A failed ASSERT returns from Finish alone, so the calling test runs on and has to check
        // what it got, as the null checks on root do.
        ASSERT_NE(operation, nullptr);
        ASSERT_TRUE(world.StepUntil([&] { return operation->isDone(); }, 10));
    }

    size_t meshCount() { return world.world().Subsystem<engine::NavMeshWorld>().meshCount(); }

    // A path over the mesh from a point of the loaded map to its player spawn.
    static bool WalksHome(GameObject& root, const std::string& from)
    {
        const Vector3 start = root.transform().Find(from)->position();
        const Vector3 home = root.transform().Find("SpawnPoints/Player")->position();
        engine::NavMeshPath path;
        // Any status other than Complete counts as not reaching the spawn, even when a path is
        // returned.
        return engine::NavMesh::CalculatePath(start, home, engine::NavMesh::AllAreas, path) &&
               path.status == engine::NavMeshPathStatus::Complete;
    }

    tavrin::test::HeadlessWorld world;
};

TEST_F(LevelSceneLifecycleTest, UnloadingTheSceneRemovesItsMesh)
{
    Finish(engine::SceneManager::LoadSceneAsync("Map_House"));
    GameObject* root = world.Find("Map_House");
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->GetComponent<engine::NavMeshSurface>()->hasMesh());
    EXPECT_EQ(meshCount(), 1u);
    // Copied out now, because root must not be used once the scene is unloaded.
    const Vector3 spawn = root->transform().Find("SpawnPoints/Player")->position();

    Finish(engine::SceneManager::UnloadSceneAsync("Map_House"));
    EXPECT_EQ(world.Find("Map_House"), nullptr);
    EXPECT_EQ(meshCount(), 0u);
    engine::NavMeshHit hit;
    EXPECT_FALSE(engine::NavMesh::SamplePosition(spawn, hit, 1.f, engine::NavMesh::AllAreas));
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(LevelSceneLifecycleTest, TwoCopiesEachBakeAndTheSecondOutlivesTheFirst)
{
    // A replay loads a fresh copy of the level before the old one has gone.
    Finish(engine::SceneManager::LoadSceneAsync("Map_Warehouse"));
    Finish(engine::SceneManager::LoadSceneAsync("Map_Warehouse"));
    // One scene is there before any load and sits at index 0, so the two copies are at 1 and 2.
    // They share a name, so the index is what tells them apart.
    ASSERT_EQ(engine::SceneManager::sceneCount(), 3);
    GameObject* first = engine::SceneManager::GetSceneAt(1)->rootObjects().at(0);
    GameObject* second = engine::SceneManager::GetSceneAt(2)->rootObjects().at(0);
    ASSERT_NE(first, second);
    EXPECT_TRUE(first->GetComponent<engine::NavMeshSurface>()->hasMesh());
    EXPECT_TRUE(second->GetComponent<engine::NavMeshSurface>()->hasMesh());
    EXPECT_EQ(meshCount(), 2u);

    Finish(engine::SceneManager::UnloadSceneAsync("Map_Warehouse"));
    ASSERT_EQ(engine::SceneManager::sceneCount(), 2);
    // Unloading by a shared name takes the earlier copy, and the later one moves down from index 2
    // to 1. From here first must not be used.
    ASSERT_EQ(engine::SceneManager::GetSceneAt(1)->rootObjects().at(0), second);
    EXPECT_TRUE(second->GetComponent<engine::NavMeshSurface>()->hasMesh());
    EXPECT_EQ(meshCount(), 1u);
    // Far corners of the map still route over the surviving mesh.
    EXPECT_TRUE(WalksHome(*second, "SpawnPoints/Hider/8"));
    EXPECT_TRUE(WalksHome(*second, "KeyPoints/0"));

    Finish(engine::SceneManager::UnloadSceneAsync("Map_Warehouse"));
    EXPECT_EQ(meshCount(), 0u);
}

// Points TAVRIN_CONTENT_DIR at a folder of its own for the test's length.
class ContentDirOverride {
public:
    explicit ContentDirOverride(const std::filesystem::path& dir)
    {
        // The value is copied into a string before setenv runs, since setenv may invalidate the
        // pointer getenv gave.
        if (const char* old = std::getenv("TAVRIN_CONTENT_DIR")) previous_ = old;
        setenv("TAVRIN_CONTENT_DIR", dir.c_str(), 1);
    }
    ~ContentDirOverride()
    {
        if (previous_)
            setenv("TAVRIN_CONTENT_DIR", previous_->c_str(), 1);
        else
            unsetenv("TAVRIN_CONTENT_DIR");
    }

private:
    // Empty means the variable was not set, which differs from set to an empty string: the
    // destructor then unsets it.
    std::optional<std::string> previous_;
};

TEST_F(LevelSceneLifecycleTest, ABrokenLevelFileLoadsAsAnEmptyRootWithOneError)
{
    tavrin::test::TempDir content;
    const auto file = content::LevelMapFile("Map_House", content.path());
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load reads it.
    std::ofstream(file)
        << R"({"size": [20, 20], "walls": [{"position": [0, 1, 0], "size": [2, 2, "thick"]}]})";
    // Declared after the folder, so it is destroyed first and the variable is restored while the
    // folder still exists.
    ContentDirOverride override(content.path());

    Finish(engine::SceneManager::LoadSceneAsync("Map_House"));
    GameObject* root = world.Find("Map_House");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform().childCount(), 0);
    EXPECT_EQ(root->GetComponent<engine::NavMeshSurface>(), nullptr);
    EXPECT_EQ(meshCount(), 0u);
    EXPECT_EQ(world.log().errors(),
              std::vector<std::string>{file.string() + ": walls[0].size[2]: expected a number, got string"});

    // A file that is not there at all is the same kind of failure.
    std::filesystem::remove(file);
    // Without this the first failure's message would still be in the list compared below.
    world.log().Clear();
    Finish(engine::SceneManager::LoadSceneAsync("Map_House"));
    EXPECT_EQ(world.log().errors(), std::vector<std::string>{file.string() + ": cannot open the file"});
    // The scene from the first failed load is still at index 1, so this one is at 2.
    EXPECT_EQ(engine::SceneManager::GetSceneAt(2)->rootObjects().size(), 1u);
}

// Every point stands on the floor, yet agents this wide fit nowhere on it: bots would start off the
// mesh and never move.
TEST_F(LevelSceneLifecycleTest, AMapThatBakesNoMeshIsAnErrorNamingTheMap)
{
    tavrin::test::TempDir content;
    const auto file = content::LevelMapFile("Map_House", content.path());
    std::filesystem::create_directories(file.parent_path());
    // The 8 by 8 floor reaches 4 from its middle to each side, less than the radius of 4.5, so
    // even the centre is too near an edge.
    std::ofstream(file) << R"({"size": [8, 8], "navigation": {"agentRadius": 4.5},
        "walls": [], "obstacles": [], "boxes": [],
        "spawns": {"player": [0, 0, 0], "hiders": [[1, 0, 1]], "seekers": [[-1, 0, -1]]},
        "coins": [], "keys": [],
        "cameras": {"overview": {"position": [0, 10, -5]}, "play": {"position": [0, 5, -5]}}})";
    ContentDirOverride override(content.path());

    Finish(engine::SceneManager::LoadSceneAsync("Map_House"));
    ASSERT_NE(world.Find("Map_House"), nullptr);
    EXPECT_EQ(meshCount(), 0u);
    ASSERT_EQ(world.log().errors().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test and the rest of the message is free to change.
    EXPECT_EQ(world.log().errors()[0].rfind(file.string() + ": the navigation mesh bake gave no mesh", 0), 0u)
        << world.log().errors()[0];
}

}  // namespace
