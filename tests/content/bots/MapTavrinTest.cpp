/*
 * Checks what a map does on its first frame: it lists its spawn points and boxes, raises
 * OnMapStart, and lays coins and one key. The fixture answers that event by handing over the
 * prefabs and a parent object, so the laid items appear as children of the match object, where the
 * tests look them up by prefab name. Because they do not belong to the map, they outlive it and
 * must be recycled between copies.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/content/bots/BotTestScene.h"

using engine::Vector3;
using tavrin::test::BotTestScene;

namespace {

// The recyclable component is what ItemsNamed reads the original name from and what lets a test
// hand an item back.
engine::PrefabRef Item(const char* name)
{
    return engine::MakePrefab(
        name, [](engine::GameObject& root) { root.AddComponent<DorskExtension::Common::RecylableObject>(); });
}

// A map whose start is answered the way the match answers it: the items go under the match's object.
class MapTavrinTest : public ::testing::Test {
protected:
    // The event is static, so the subscription has to be dropped in the destructor or it would
    // call into a dead fixture.
    MapTavrinTest() { MapTavrin::OnMapStart.Add(this, &MapTavrinTest::OnMapStart); }
    ~MapTavrinTest() override { MapTavrin::OnMapStart.RemoveAll(this); }

    // The prefabs and parent must be set during the event, as the map lays its items in the same
    // first frame that Build runs.
    void OnMapStart(MapTavrin* map)
    {
        started.push_back(map);
        map->coinPrefab = coin;
        map->keyPrefab = key;
        map->itemsParent = &match.transform();
    }

    std::vector<engine::GameObject*> ItemsNamed(const std::string& name) const
    {
        // Each child is assumed to carry the recyclable component, as the result is dereferenced
        // unchecked; put nothing but items under the match object.
        std::vector<engine::GameObject*> found;
        for (engine::Transform* child : match.transform().children())
            if (child->gameObject().GetComponent<DorskExtension::Common::RecylableObject>()->OriginalName() ==
                name)
                found.push_back(&child->gameObject());
        return found;
    }

    // Declared before match, whose initialiser already uses the scene's host.
    BotTestScene scene;
    engine::GameObject& match = scene.host.Create("Match");
    engine::PrefabRef coin = Item("Coin");
    engine::PrefabRef key = Item("Key");
    std::vector<MapTavrin*> started;
};

TEST_F(MapTavrinTest, TheBuiltLevelListsItsPointsAndLaysEveryCoinAndOneKeyTwoUnitsUp)
{
    content::LevelMap layout = BotTestScene::Room();
    layout.coinPoints = {{1.f, 0.f, 1.f}, {2.f, 0.f, 2.f}, {3.f, 0.f, 3.f}};
    layout.keyPoints = {{-4.f, 0.f, 0.f}, {4.f, 0.f, 0.f}};
    layout.hiderSpawns = {{0.f, 0.f, 5.f}, {1.f, 0.f, 5.f}};
    layout.seekerSpawns = {{0.f, 0.f, -5.f}};
    layout.boxes.push_back(BotTestScene::Wall({6.f, 0.5f, 6.f}, Vector3(1.f)));
    layout.playerSpawn = {2.f, 0.f, -2.f};
    MapTavrin& map = scene.Build(layout);

    ASSERT_EQ(started, std::vector<MapTavrin*>{&map});
    EXPECT_EQ(map.HiderAvailablePositions().size(), 2u);
    EXPECT_EQ(map.SeekerAvailablePositions().size(), 1u);
    EXPECT_EQ(map.BreakableBoxes().size(), 1u);
    ASSERT_NE(map.PlayerPos(), nullptr);
    EXPECT_EQ(map.PlayerPos()->position(), layout.playerSpawn);
    EXPECT_NE(map.CenterViewCFT(), nullptr);
    EXPECT_NE(map.AllViewCFT(), nullptr);

    const auto coins = ItemsNamed("Coin");
    ASSERT_EQ(coins.size(), 3u);
    // Coins are compared by index, so they must be laid in layout order: (1, 0, 1) becomes (1, 2,
    // 1).
    for (size_t i = 0; i < coins.size(); ++i)
        EXPECT_EQ(coins[i]->transform().position(), layout.coinPoints[i] + Vector3(0.f, 2.f, 0.f));
    const auto keys = ItemsNamed("Key");
    ASSERT_EQ(keys.size(), 1u);
    const Vector3 at = keys[0]->transform().position();
    EXPECT_EQ(at.y, 2.f);
    // The key point is drawn at random, so either side is right.
    EXPECT_TRUE(at.x == -4.f || at.x == 4.f);
}

TEST_F(MapTavrinTest, EachFreshCopyRaisesItsKeyFromTheAuthoredHeightAtAPointDrawnAtRandom)
{
    content::LevelMap layout = BotTestScene::Room();
    layout.keyPoints = {{-4.f, 0.f, 0.f}, {4.f, 0.f, 0.f}};
    std::set<float> sides;
    // With two equally likely points, twelve independent draws would all land on one side about
    // once in 2048 tries.
    for (int copy = 0; copy < 12; ++copy) {
        // The previous key hangs under the match object, not the map, so it would otherwise be
        // counted along with the new one.
        for (engine::GameObject* old : ItemsNamed("Key"))
            old->GetComponent<DorskExtension::Common::RecylableObject>()->Recyle();
        MapTavrin& copyOfMap = scene.Build(layout, "Map" + std::to_string(copy));
        const auto keys = ItemsNamed("Key");
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0]->transform().position().y, 2.f) << "2 above the marker, never 4";
        sides.insert(keys[0]->transform().position().x);
        engine::Object::Destroy(&copyOfMap.gameObject());
    }
    EXPECT_EQ(sides.size(), 2u) << "both points come up";
}

TEST_F(MapTavrinTest, AMapWithoutKeyPointsLaysNoKey)
{
    content::LevelMap layout = BotTestScene::Room();
    layout.coinPoints = {{1.f, 0.f, 1.f}};
    scene.Build(layout);
    EXPECT_EQ(ItemsNamed("Coin").size(), 1u);
    // An empty list of key points is a valid layout: the coin is still laid and the draw is
    // skipped.
    EXPECT_TRUE(ItemsNamed("Key").empty());
}

}  // namespace
