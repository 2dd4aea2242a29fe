/*
 * Exercises the object pool, the references that follow one use of a pooled object, and the
 * singleton bases, all inside a headless world whose time moves only when a test steps it. An
 * object is created on demand by SpawnObject, handed back with Recyle or DestroyObject, waits
 * inactive under the pool, and is given out again by a later spawn. Much of the checking is about
 * identity: the same instance returns, so tests compare pointers, instance ids and counts.
 * Destroyed objects go away in a step, which is why Destroy is usually followed by Step.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "game/DorskExtension/Common/DorskExtensionsManager.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/DorskExtension/Common/PooledRef.h"
#include "game/DorskExtension/Common/Singleton.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using DorskExtension::Common::PooledRef;
using DorskExtension::Common::PoolObjects;
using DorskExtension::Common::RecylableObject;

namespace {

// Counts the two hooks, so a test can tell a hand-back through Recyle from one made directly on
// the pool, which leaves recycles unchanged.
class Coin : public RecylableObject {
public:
    void OnSpawn() override { ++spawns; }
    void OnRecyle() override { ++recycles; }
    int spawns = 0;
    int recycles = 0;
};

// Members are initialised in declaration order: headless has to come first because the pool is
// created in its world, and it is also the last of them to be torn down.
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
    // True although the only coin is out and none is waiting: this tells whether the pool knows
    // the prefab name, not whether an instance is free.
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

    // The queue is first, second, so the one handed back earliest leaves first.
    EXPECT_EQ(pool.SpawnObject(coin, Vector3(0.f)), first);
    EXPECT_EQ(pool.SpawnObject(coin, Vector3(0.f)), second);
    EXPECT_EQ(pool.WaitingCount("Coin"), 0u);
    // OnSpawn runs for each spawn, not for each creation: once when the coin was made and once
    // when it was reused.
    EXPECT_EQ(static_cast<Coin*>(first)->spawns, 2);
    // Reuse makes nothing new: two were ever out at once.
    EXPECT_EQ(pool.CreatedCounts(), (std::map<std::string, size_t>{{"Coin", 2}}));
    // Both coins are out and the queue is empty, so this spawn has to create a third.
    pool.SpawnObject(coin, Vector3(0.f));
    EXPECT_EQ(pool.CreatedCounts().at("Coin"), 3u);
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
    // Moving the pool off the origin separates local from world position: a local zero now means
    // -3 on the world x axis. The old place under the holder must be gone too.
    pool.transform().SetPosition({-3.f, 0.f, 0.f});
    // The cast gives the null a Transform type, which selects the parent form; with no parent
    // given, the object stays under the pool.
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
    // The dropped timer had 1.0 s left and would come due during this step. The new one is due 2.0
    // s after the spawn, so the object is still out at 1.5 s and back at 1.5 + 0.6 = 2.1 s.
    headless.StepSeconds(1.5);
    EXPECT_TRUE(timed->gameObject().activeSelf());
    headless.StepSeconds(0.6);
    EXPECT_FALSE(timed->gameObject().activeSelf());
}

TEST_F(PoolObjectsTest, PlacedObjectsAreNeverRecycled)
{
    GameObject& box = headless.Create("Box");
    auto& placed = box.AddComponent<Coin>();
    // This coin was added by hand and not by SpawnObject, so it belongs to no pool; Recyle must
    // leave its object active and queue nothing.
    placed.Recyle();
    EXPECT_TRUE(box.activeSelf());
    EXPECT_EQ(pool.WaitingCount(""), 0u);
}

TEST_F(PoolObjectsTest, NewestSingletonTakesOverAndDestroyingTheOldOneKeepsIt)
{
    EXPECT_EQ(PoolObjects::Ins(), &pool);
    PoolObjects& second = headless.Create("Pool2").AddComponent<PoolObjects>();
    EXPECT_EQ(PoolObjects::Ins(), &second);
    // The pool being destroyed is no longer the registered one, so its teardown must not clear
    // Ins(). Only the end of the registered instance does that, as the last check shows.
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
    // The first Instance() call builds the host object itself; no test code adds the component.
    // The host is placed in the scene that outlives scene loads.
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->name(), "(Singleton) DorskExtensionsManager");
    EXPECT_EQ(DorskExtensionsManager::Instance(), host);
    EXPECT_EQ(host->gameObject().scene()->name(), "DontDestroyOnLoad");
}

TEST_F(PoolObjectsTest, AnInstanceOnItsWayOutIsNeverHandedOutAgain)
{
    // How the instance meets its end relative to being handed back, and whether the next spawn comes
    // in the same frame or the next.
    enum class Order {
        DestroyThenHandBack,
        HandBackThenDestroy,
        DestroyParentThenHandBack,
        DestroyWhileWaiting
    };
    struct Case {
        const char* name;
        Order order;
        bool spawnSameFrame;
    };
    const Case cases[] = {
        {"destroyed, then handed back; spawn next frame", Order::DestroyThenHandBack, false},
        {"destroyed, then handed back; spawn same frame", Order::DestroyThenHandBack, true},
        {"handed back, then destroyed; spawn next frame", Order::HandBackThenDestroy, false},
        {"handed back, then destroyed; spawn same frame", Order::HandBackThenDestroy, true},
        {"its parent destroyed, then handed back", Order::DestroyParentThenHandBack, false},
        {"destroyed while waiting", Order::DestroyWhileWaiting, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& holder = headless.Create("Holder");
        // In the case that destroys the parent, the holder is gone before the clean-up at the end
        // of the loop, so it is reached through a Ref there and not through the plain reference.
        Ref<GameObject> holderRef(&holder);
        RecylableObject* doomed = pool.SpawnObject(coin, &holder.transform());
        ASSERT_NE(doomed, nullptr);
        // The id is taken while the object is alive. Later the pointer may dangle, and a new
        // object could even land on the same address, so ids are compared instead.
        const int doomedId = doomed->GetInstanceID();
        switch (c.order) {
            case Order::DestroyThenHandBack:
                // Destroy only marks the object until the frame ends, so the Recyle call that
                // follows still has a live object to work on. The pool must notice the mark and
                // not queue it.
                Object::Destroy(&doomed->gameObject());
                doomed->Recyle();
                break;
            case Order::HandBackThenDestroy:
                doomed->Recyle();
                Object::Destroy(&doomed->gameObject());
                break;
            case Order::DestroyParentThenHandBack:
                // The instance itself is not passed to Destroy here; it is doomed only through its
                // parent, and the pool has to see that as well.
                Object::Destroy(&holder);
                doomed->Recyle();
                break;
            case Order::DestroyWhileWaiting:
                doomed->Recyle();
                headless.Step();
                Object::Destroy(&doomed->gameObject());
                break;
        }
        EXPECT_EQ(pool.WaitingCount("Coin"), 0u);
        if (!c.spawnSameFrame) headless.Step();
        RecylableObject* next = pool.SpawnObject(coin, Vector3(0.f));
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next->GetInstanceID(), doomedId);
        // A step after the spawn lets pending destruction run. If the doomed object had been
        // handed out, it would vanish now.
        headless.Step();
        EXPECT_TRUE(next->gameObject().activeSelf());
        next->Recyle();
        EXPECT_EQ(pool.WaitingCount("Coin"), 1u);
        ASSERT_EQ(pool.SpawnObject(coin, Vector3(0.f)), next);  // empties the queue for the next case
        Object::Destroy(holderRef.Get());
        Object::Destroy(&next->gameObject());
        headless.Step();
    }
}

TEST_F(PoolObjectsTest, AnInstanceWaitsAtMostOnce)
{
    auto* first = static_cast<Coin*>(pool.SpawnObject(coin, Vector3(0.f)));
    pool.DestroyObject(first);  // handed back directly, then recycled: queued once
    first->Recyle();
    pool.DestroyObject(first);
    EXPECT_EQ(pool.WaitingCount("Coin"), 1u);
    EXPECT_EQ(first->recycles, 0);  // the direct hand-back skips the object's own step

    // One instance is waiting, so a takes it and b has to be new. Had it been queued twice, a and
    // b would be the same object held by two owners.
    RecylableObject* a = pool.SpawnObject(coin, Vector3(0.f));
    RecylableObject* b = pool.SpawnObject(coin, Vector3(0.f));
    EXPECT_EQ(a, first);
    EXPECT_NE(a, b);
    a->Recyle();
    EXPECT_EQ(first->recycles, 1);
}

TEST_F(PoolObjectsTest, PooledRefReadsOneLifeOfItsTarget)
{
    // The child gives the test a part that is not itself recyclable but lives inside a pooled
    // object.
    PrefabRef character = MakePrefab("Character", [](GameObject& root) {
        root.AddComponent<Coin>();
        root.world().CreateGameObject("Hand", &root.transform());
    });
    auto* coinA = static_cast<Coin*>(pool.SpawnObject(character, Vector3(0.f)));
    ASSERT_NE(coinA, nullptr);
    Transform* hand = coinA->transform().Find("Hand");
    ASSERT_NE(hand, nullptr);

    PooledRef<Coin> life(coinA);
    PooledRef<Transform> part(hand);  // a part of a pooled object shares its life
    PooledRef<Coin> empty;
    EXPECT_EQ(life.Get(), coinA);
    EXPECT_EQ(part.Get(), hand);
    EXPECT_FALSE(empty);

    coinA->Recyle();
    EXPECT_EQ(life.Get(), nullptr);  // waiting in the pool
    EXPECT_EQ(part.Get(), nullptr);
    // A reference made while the coin waits belongs to no life: it reads null after the next
    // spawn, even though the pointer is the same.
    PooledRef<Coin> takenWhileWaiting(coinA);

    // The same address comes back, so a plain pointer could not tell the two lives apart; a
    // reference made in the first one stays null.
    ASSERT_EQ(pool.SpawnObject(character, Vector3(0.f)), coinA);
    EXPECT_EQ(life.Get(), nullptr);  // the next life is another character to its holders
    EXPECT_EQ(part.Get(), nullptr);
    EXPECT_EQ(takenWhileWaiting.Get(), nullptr);
    PooledRef<Coin> nextLife(coinA);
    EXPECT_EQ(nextLife.Get(), coinA);

    Object::Destroy(&coinA->gameObject());
    headless.Step();
    EXPECT_EQ(nextLife.Get(), nullptr);

    GameObject& placed = headless.Create("Placed");  // not pooled: null only once destroyed
    PooledRef<Transform> plain(&placed.transform());
    EXPECT_EQ(plain.Get(), &placed.transform());
    Object::Destroy(&placed);
    headless.Step();
    EXPECT_EQ(plain.Get(), nullptr);
}

// A manager that adds its work only through the hooks: Ins() is already it in SetUp, still it in TearDown.
class Registry : public DorskExtension::Common::Singleton<Registry> {
public:
    void SetUp() override { sawItself = Ins() == this; }
    void TearDown() override { *stillItself = Ins() == this; }
    bool sawItself = false;
    // Points to a bool outside the component, because the result is read after the component has
    // been destroyed. It must be set before then, since TearDown writes through it without a
    // check.
    bool* stillItself = nullptr;
};

TEST_F(PoolObjectsTest, SingletonHooksRunInsideTheBaseSteps)
{
    bool stillItself = false;
    GameObject& host = headless.Create("Registry");
    auto& registry = host.AddComponent<Registry>();
    registry.stillItself = &stillItself;
    // SetUp has already run inside AddComponent, before the line above could set the pointer, so
    // its result is kept in the component.
    EXPECT_TRUE(registry.sawItself);
    Object::Destroy(&host);
    headless.Step();
    EXPECT_TRUE(stillItself);
    EXPECT_EQ(Registry::Ins(), nullptr);
}
