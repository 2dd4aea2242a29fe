/*
 * Checks the shipped level data for consistency, then loads each map and checks the scene it
 * builds. The catalogue tests read the data files without building a scene: they compare what the
 * level records ask for with what the map files offer. The parameterised fixture loads one named
 * scene per test into its own headless world and keeps the root object, and the tests reach
 * everything else by path below that root. They cover object names and layers, walking routes over
 * the baked mesh, and the view from the player's spawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "content/DataCatalogues.h"
#include "content/LevelScenes.h"
#include "content/levels/LevelMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"
#include "game/Scripts/Match/ListLevelDataTavrin.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The most bots of each team any catalogue record asks of a scene.
struct BotCounts {
    int hiders = 0;
    int seekers = 0;
};

// The two maxima are taken apart, so a result may match no single record: levels asking for 3
// hiders and 1 seeker, and for 2 and 4, give 3 and 4.
std::map<std::string, BotCounts> MostBotsPerScene()
{
    std::string error;
    const auto levels = ListLevelDataTavrin::LoadFromJson(
        content::ContentDirectory() / "levels" / "ListLevelData.json", &error);
    // ASSERT needs a function returning void, so this records the failure and the empty map
    // returned below stops the caller.
    EXPECT_TRUE(levels) << error;
    std::map<std::string, BotCounts> most;
    if (!levels) return most;
    for (const LevelData& level : levels->Datas) {
        // The first record of a scene creates its entry with both counts at zero.
        BotCounts& counts = most[level.SceneName];
        counts.hiders = std::max(counts.hiders, level.NumOfHider);
        counts.seekers = std::max(counts.seekers, level.NumOfSeeker);
    }
    return most;
}

TEST(ShippedLevelsTest, EveryCatalogueSceneHasAMapFileWithEnoughSpawnPoints)
{
    const auto most = MostBotsPerScene();
    // With no scenes the loop below would pass without checking anything.
    ASSERT_FALSE(most.empty());
    const auto& names = content::LevelSceneNames();
    std::set<std::string> layouts;
    for (const auto& [scene, counts] : most) {
        SCOPED_TRACE(scene);
        EXPECT_NE(std::find(names.begin(), names.end(), scene), names.end());
        std::string error;
        const auto map = content::LevelMap::LoadFromFile(
            content::LevelMapFile(scene, content::ContentDirectory()), &error);
        ASSERT_TRUE(map) << error;
        EXPECT_GE(static_cast<int>(map->hiderSpawns.size()), counts.hiders);
        EXPECT_GE(static_cast<int>(map->seekerSpawns.size()), counts.seekers);
        EXPECT_FALSE(map->coinPoints.empty());
        EXPECT_FALSE(map->keyPoints.empty());
        for (const float side : {map->size.x, map->size.y}) {
            EXPECT_GE(side, 20.f);
            EXPECT_LE(side, 40.f);
        }
        // A layout is known by its counts alone: 12 walls and 5 obstacles give "12/5". A new map
        // therefore needs a pair of counts no other map has, even if its blocks stand elsewhere.
        layouts.insert(std::to_string(map->walls.size()) + "/" + std::to_string(map->obstacles.size()));
    }
    // Every map is its own layout, not a copy of another.
    EXPECT_EQ(layouts.size(), most.size());
}

TEST(ShippedLevelsTest, TheFirstTwelveLevelsEachPlayOnANewMap)
{
    std::string error;
    const auto levels = ListLevelDataTavrin::LoadFromJson(
        content::ContentDirectory() / "levels" / "ListLevelData.json", &error);
    ASSERT_TRUE(levels) << error;
    ASSERT_GE(levels->Datas.size(), 12u);
    std::set<std::string> scenes;
    // insert reports false for a scene already in the set. Levels are counted from 1 in the
    // message, so index 4 reads as level 5.
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_TRUE(scenes.insert(levels->Datas[i].SceneName).second)
            << "level " << i + 1 << " repeats " << levels->Datas[i].SceneName;
}

// Each shipped map, loaded the way a match loads it.
class ShippedLevelTest : public testing::TestWithParam<std::string_view> {
protected:
    // A fatal failure here makes the framework skip the test body, so the tests can use root
    // without a null check.
    void SetUp() override
    {
        content::RegisterLevelScenes();
        const auto load = engine::SceneManager::LoadSceneAsync(std::string(GetParam()));
        ASSERT_NE(load, nullptr);
        ASSERT_TRUE(world.StepUntil([&] { return load->isDone(); }, 10));
        engine::Scene* scene = engine::SceneManager::GetSceneByName(std::string(GetParam()));
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->rootObjects().size(), 1u);
        root = scene->rootObjects().front();
    }

    GameObject& Child(const std::string& path) const
    {
        engine::Transform* found = root->transform().Find(path);
        // Returning a reference rules out ASSERT. The framework turns the exception into a failure
        // of this test, with the missing path in its text.
        if (found == nullptr) throw std::runtime_error("no " + path);
        return found->gameObject();
    }

    // A group that does not exist throws through Child, while one without children gives an empty
    // list.
    std::vector<GameObject*> Children(const std::string& path) const
    {
        std::vector<GameObject*> out;
        for (engine::Transform* child : Child(path).transform().children())
            out.push_back(&child->gameObject());
        return out;
    }

    tavrin::test::HeadlessWorld world;
    GameObject* root = nullptr;
};

TEST_P(ShippedLevelTest, BuildsTheNamedObjectsOnTheirLayers)
{
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0u) << world.log().errors().front();
    EXPECT_EQ(root->name(), GetParam());
    for (const char* path : {"Floor", "SpawnPoints/Player", "CameraTargets/Overview", "CameraTargets/Play",
                             "SpawnPoints/Hider/0", "CoinPoints/0", "KeyPoints/0", "Walls/0"})
        EXPECT_NE(root->transform().Find(path), nullptr) << path;
    EXPECT_NE(Child("Floor").GetComponent<engine::BoxCollider>(), nullptr);
    for (const char* group : {"Walls", "Obstacles", "Platforms"}) {
        for (GameObject* block : Children(group)) {
            EXPECT_EQ(block->layer(), LayerConstantsTavrin::OBSTACLE_LAYER) << group << "/" << block->name();
            EXPECT_TRUE(block->CompareTag("Wall")) << group << "/" << block->name();
            EXPECT_NE(block->GetComponent<engine::BoxCollider>(), nullptr);
            EXPECT_NE(block->GetComponent<engine::MeshRenderer>(), nullptr);
        }
    }
    for (GameObject* box : Children("Boxes")) {
        EXPECT_EQ(box->layer(), LayerConstantsTavrin::ITEM_LAYER) << box->name();
        EXPECT_NE(box->GetComponent<engine::BoxCollider>(), nullptr);
    }
    // The overview looks down on the map from above it.
    const engine::Transform& overview = Child("CameraTargets/Overview").transform();
    // A forward y below -0.5 means the view is pitched down by more than 30 degrees.
    EXPECT_GT(overview.position().y, 10.f);
    EXPECT_LT(overview.forward().y, -0.5f);
}

TEST_P(ShippedLevelTest, EveryPointIsOnTheBakedMeshAndReachesThePlayerSpawn)
{
    auto* surface = root->GetComponent<engine::NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(surface->hasMesh());

    const Vector3 player = Child("SpawnPoints/Player").transform().position();
    int checked = 0;
    for (const char* group : {"SpawnPoints/Hider", "SpawnPoints/Seeker", "CoinPoints", "KeyPoints"}) {
        std::vector<GameObject*> points = Children(group);
        // The player's spawn joins the last group so that it is checked once too; its path leads
        // to itself.
        if (std::string(group) == "KeyPoints") points.push_back(&Child("SpawnPoints/Player"));
        for (GameObject* point : points) {
            SCOPED_TRACE(std::string(group) + "/" + point->name());
            const Vector3 at = point->transform().position();
            engine::NavMeshHit hit;
            // On the mesh itself, not just near it: the mesh floats at most a cell height over the floor.
            ASSERT_TRUE(engine::NavMesh::SamplePosition(at, hit, 0.5f, engine::NavMesh::AllAreas));
            // The search reaches 0.5 but the limit is 0.2, so a point slightly off the mesh fails
            // here with the nearest mesh position shown.
            EXPECT_LT(hit.distance, 0.2f)
                << "nearest mesh point " << hit.position.x << ", " << hit.position.z;
            engine::NavMeshPath path;
            ASSERT_TRUE(engine::NavMesh::CalculatePath(at, player, engine::NavMesh::AllAreas, path));
            EXPECT_EQ(path.status, engine::NavMeshPathStatus::Complete);
            // The end of the route is measured as well, so a path whose last corner lies away from
            // the spawn does not pass.
            EXPECT_LT(glm::length(path.corners.back() - player), 0.2f);
            ++checked;
        }
    }
    // Guards against groups so empty that the loops prove little: at least 9 points must have been
    // checked.
    EXPECT_GT(checked, 8);
}

// The player starts looking into the level: the first thing at eye height along the spawn's facing is
// metres away, and the facing is the straight way to the middle wherever that is as open.
TEST_P(ShippedLevelTest, ThePlayerSpawnFacesOpenFloor)
{
    const engine::Transform& spawn = Child("SpawnPoints/Player").transform();
    // A ray that hits nothing within 12 counts as 12, so all longer views are equally open.
    const auto clearAhead = [&](Vector3 direction) {
        engine::RaycastHit hit;
        const Vector3 eye = spawn.position() + Vector3(0.f, 1.5f, 0.f);
        return engine::Physics::Raycast(eye, direction, hit, 12.f) ? hit.distance : 12.f;
    };
    const float ahead = clearAhead(spawn.forward());
    EXPECT_GE(ahead, 5.f) << "facing " << spawn.eulerAngles().y << " degrees";
    // The map's middle is the origin, so the way there is the negated ground position: a spawn at
    // x 6, z 8 gives (-0.6, 0, -0.8).
    const Vector3 toMiddle = glm::normalize(Vector3(-spawn.position().x, 0.f, -spawn.position().z));
    // The distance test comes first because a spawn at the origin has no direction to normalise,
    // and the ray must not be cast along it. A tie counts as open, so with 12 both ways the spawn
    // must face the middle, to within about 8 degrees.
    if (glm::length(Vector3(spawn.position().x, 0.f, spawn.position().z)) > 0.5f &&
        clearAhead(toMiddle) >= ahead)
        EXPECT_GT(glm::dot(spawn.forward(), toMiddle), 0.99f) << "turned away from an open middle";
}

// Each name in the list gets its own run of every test above, so a newly listed scene is covered
// without a change here.
INSTANTIATE_TEST_SUITE_P(Maps, ShippedLevelTest, testing::ValuesIn(content::LevelSceneNames()),
                         [](const testing::TestParamInfo<std::string_view>& info) {
                             // The framework accepts only letters, digits and underscores in these
                             // names, and no repeats, so scene names have to keep to that.
                             return std::string(info.param);
                         });

}  // namespace
