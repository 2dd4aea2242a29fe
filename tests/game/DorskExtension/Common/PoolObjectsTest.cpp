#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "game/DorskExtension/Common/DorskExtensionsManager.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using DorskExtension::Common::PoolObjects;
using DorskExtension::Common::RecylableObject;

namespace {

class Coin : public RecylableObject {
public:
    void OnSpawn() override
    {
        ++spawns;
        RecylableObject::OnSpawn();
    }
    int spawns = 0;
};

class PoolObjectsTest : public ::testing::Test {
protected:
    tavrin::test::HeadlessWorld headless;
    PoolObjects& pool = headless.Create("Pool").AddComponent<PoolObjects>();
    PrefabRef coin = MakePrefab("Coin", [](GameObject& root) { root.AddComponent<Coin>(); });
    PrefabRef timedCoin = MakePrefab("TimedCoin", [](GameObject& root) {
        auto& c = root.AddComponent<Coin>();
        c.isAutoRecyle = true;
        c.timeAutoRecyle = 2.f;
    });
};

}  // namespace

TEST_F(PoolObjectsTest, RecycledInstancesComeBackFirstInFirstOut)
{
    EXPECT_FALSE(pool.HasPrefabInPool("Coin"));
    RecylableObject* first = pool.SpawnObject(coin, Vector3(1.f, 0.f, 0.f));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(pool.HasPrefabInPool("Coin"));
    EXPECT_EQ(first->OriginalName(), "Coin");
    EXPECT_EQ(first->transform().position(), Vector3(1.f, 0.f, 0.f));
    RecylableObject* second = pool.SpawnObject(coin, Vector3(2.f, 0.f, 0.f));
    EXPECT_NE(first, second);

    first->Recyle();
    second->Recyle();
    first->Recyle();  // a second call queues nothing
    EXPECT_EQ(pool.WaitingCount("Coin"), 2u);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().parent(), &pool.transform());

    EXPECT_EQ(pool.SpawnObject(coin, Vector3(0.f)), first);
    EXPECT_EQ(pool.SpawnObject(coin, Vector3(0.f)), second);
    EXPECT_EQ(pool.WaitingCount("Coin"), 0u);
    EXPECT_EQ(static_cast<Coin*>(first)->spawns, 2);
}

TEST_F(PoolObjectsTest, ParentFormsPlaceAtTheParentOrStayUnderThePool)
{
    GameObject& holder = headless.Create("Holder");
    holder.transform().SetPosition({5.f, 0.f, 5.f});
    Coin* held = pool.SpawnObject<Coin>(coin, &holder.transform());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->transform().parent(), &holder.transform());
    EXPECT_EQ(held->transform().position(), Vector3(5.f, 0.f, 5.f));

    held->Recyle();
    pool.transform().SetPosition({-3.f, 0.f, 0.f});
    RecylableObject* again = pool.SpawnObject(coin, static_cast<Transform*>(nullptr));
    EXPECT_EQ(again, held);
    EXPECT_EQ(again->transform().parent(), &pool.transform());
    EXPECT_EQ(again->transform().localPosition(), Vector3(0.f));
}

TEST_F(PoolObjectsTest, AutoRecycleFiresOnceAndNotAfterAnEarlyHandBack)
{
    RecylableObject* timed = pool.SpawnObject(timedCoin, Vector3(0.f));
    headless.StepSeconds(2.05);
    EXPECT_EQ(pool.WaitingCount("TimedCoin"), 1u);

    // Handed back by hand after 1 s and spawned again at once: the first timer must not fire.
    ASSERT_EQ(pool.SpawnObject(timedCoin, Vector3(0.f)), timed);
    headless.StepSeconds(1.0);
    timed->Recyle();
    ASSERT_EQ(pool.SpawnObject(timedCoin, Vector3(0.f)), timed);
    headless.StepSeconds(1.5);
    EXPECT_TRUE(timed->gameObject().activeSelf());
    headless.StepSeconds(0.6);
    EXPECT_FALSE(timed->gameObject().activeSelf());
}

TEST_F(PoolObjectsTest, PlacedObjectsAreNeverRecycled)
{
    GameObject& box = headless.Create("Box");
    auto& placed = box.AddComponent<Coin>();
    placed.Recyle();
    EXPECT_TRUE(box.activeSelf());
    EXPECT_EQ(pool.WaitingCount(""), 0u);
}

TEST_F(PoolObjectsTest, NewestSingletonTakesOverAndDestroyingTheOldOneKeepsIt)
{
    EXPECT_EQ(PoolObjects::Ins(), &pool);
    PoolObjects& second = headless.Create("Pool2").AddComponent<PoolObjects>();
    EXPECT_EQ(PoolObjects::Ins(), &second);
    Object::Destroy(&pool.gameObject());
    headless.Step();
    EXPECT_EQ(PoolObjects::Ins(), &second);
    Object::Destroy(&second.gameObject());
    headless.Step();
    EXPECT_EQ(PoolObjects::Ins(), nullptr);
}

TEST_F(PoolObjectsTest, AutoSingletonCreatesItsHostOnce)
{
    DorskExtensionsManager* host = DorskExtensionsManager::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->name(), "(Singleton) DorskExtensionsManager");
    EXPECT_EQ(DorskExtensionsManager::Instance(), host);
    EXPECT_EQ(host->gameObject().scene()->name(), "DontDestroyOnLoad");
}
