/*
 * Sends coins from a point to a counter icon and checks the order of the callbacks, the pop of the
 * counter and the return of the coins to their pool. The bar takes its coins from the PoolObjects
 * in the scene, and tests record "step" and "finish" in one list so their order can be compared.
 * The last two tests use the same pool for JumpIcon, which hops, fades and recycles itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Image.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/DorskExtension/UI/GetPointBar.h"
#include "game/DorskExtension/UI/JumpIcon.h"
#include "tests/game/DorskExtension/UI/EffectFixture.h"

using namespace engine;
using namespace engine::ui;
using DorskExtension::Common::PoolObjects;
using DorskExtension::Common::RecylableObject;
using DorskExtension::UI::GetPointBar;
using DorskExtension::UI::JumpIcon;

namespace {

class GetPointBarTest : public tavrin::test::EffectFixture {
protected:
    // The pool and the coin prefab below have member initialisers, so both exist before this body
    // runs and the coin can be handed to the bar.
    GetPointBarTest()
    {
        RectTransform& rect = Element("CoinBar", canvas.transform(), {300.f, 800.f}, {300.f, 80.f});
        counter = &Element("CoinIcon", rect, {-100.f, 0.f}, {60.f, 60.f});
        bar = &rect.gameObject().AddComponent<GetPointBar>();
        bar->icon = counter;
        bar->iconPrefab = coin;
    }

    PoolObjects& pool = headless.Create("Pool").AddComponent<PoolObjects>();
    // The pool counts waiting objects by prefab name, so the tests ask for "FlyingCoin" by that
    // text.
    PrefabRef coin = MakePrefab("FlyingCoin", [](GameObject& root) { root.AddComponent<RecylableObject>(); });
    RectTransform* counter = nullptr;
    GetPointBar* bar = nullptr;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(GetPointBarTest, NoIconsFinishesOnTheNextFrameAndSpawnsNothing)
{
    bar->PlayGetPointEffect(
        Vector3(540.f, 960.f, 0.f), 0, [&] { events.push_back("step"); },
        [&] { events.push_back("finish"); });
    // Finish must not run inside the call itself, even with nothing to fly.
    EXPECT_TRUE(events.empty());
    headless.Step();
    EXPECT_EQ(events, std::vector<std::string>{"finish"});
    EXPECT_FALSE(pool.HasPrefabInPool("FlyingCoin"));
    // More frames show that finish isn't repeated.
    headless.Step(10);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(GetPointBarTest, EveryIconArrivesAtTheCounterThenFinishRunsOnce)
{
    Pause();  // the flight is unscaled
    const Vector3 from(540.f, 400.f, 0.f);
    bar->PlayGetPointEffect(
        from, 4, [&] { events.push_back("step"); }, [&] { events.push_back("finish"); });
    ASSERT_EQ(bar->transform().childCount(), 5u);  // the counter icon and four coins
    // Child 0 is the counter icon, so the coins are children 1 to 4. They all start at the given
    // point, not at the bar.
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(bar->transform().GetChild(i)->position(), from);
    }
    float biggestPop = 1.f;
    ASSERT_TRUE(headless.StepUntil(
        [&] {
            // The pop is sampled inside the condition, because it can be over before the last coin
            // lands.
            biggestPop = std::max(biggestPop, counter->localScale().x);
            return !events.empty() && events.back() == "finish";
        },
        3 * kSecond));
    EXPECT_EQ(events, (std::vector<std::string>{"step", "step", "step", "step", "finish"}));
    EXPECT_EQ(pool.WaitingCount("FlyingCoin"), 4u);  // every coin handed back
    EXPECT_GT(biggestPop, 1.2f);
    // Time for the last pop to settle back to 1.
    headless.Step(20);
    EXPECT_NEAR(counter->localScale().x, 1.f, 1e-4f);
}

TEST_F(GetPointBarTest, WithoutAPoolNoIconFliesAndFinishStillRuns)
{
    Object::Destroy(&pool.gameObject());
    // Lets the destruction take effect before the bar looks for a pool.
    headless.Step();
    bar->PlayGetPointEffect(
        Vector3(0.f), 3, [&] { events.push_back("step"); }, [&] { events.push_back("finish"); });
    headless.Step();
    EXPECT_EQ(events, std::vector<std::string>{"finish"});
    // One error for the whole call, not one for each of the three icons asked for.
    EXPECT_EQ(headless.log().errors().size(), 1u);
}

TEST_F(GetPointBarTest, JumpIconHopsFadesAndRecyclesItself)
{
    PrefabRef burst = MakePrefab("Burst", [](GameObject& root) {
        root.AddComponent<Image>();
        root.AddComponent<JumpIcon>();
    });
    // The hop and the fade below both run with game time stopped.
    Pause();
    const Vector3 at(200.f, 300.f, 0.f);
    auto* icon = pool.SpawnObject<JumpIcon>(burst, at, &canvas.transform());
    ASSERT_NE(icon, nullptr);
    Image& image = *icon->GetComponent<Image>();
    EXPECT_EQ(image.color().a, 1.f);
    headless.StepSeconds(0.32);  // landed
    const Vector3 landed = icon->transform().position();
    // The landing point may lie up to 50 units away on each axis, so the test checks the range and
    // not a fixed spot.
    EXPECT_LE(std::abs(landed.x - at.x), 50.f);
    EXPECT_LE(std::abs(landed.y - at.y), 50.f);
    EXPECT_NE(landed, at);
    headless.StepSeconds(0.25);
    EXPECT_GT(image.color().a, 0.05f);  // fading out
    EXPECT_LT(image.color().a, 0.95f);
    // 0.87 s since the spawn: the fade is over and the icon has gone back to the pool.
    headless.StepSeconds(0.3);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    EXPECT_EQ(pool.WaitingCount("Burst"), 1u);
}

TEST_F(GetPointBarTest, RespawnedJumpIconIsNotRecycledByItsPreviousFade)
{
    PrefabRef burst = MakePrefab("Burst", [](GameObject& root) {
        root.AddComponent<Image>();
        root.AddComponent<JumpIcon>();
    });
    auto* icon = pool.SpawnObject<JumpIcon>(burst, Vector3(0.f), &canvas.transform());
    headless.StepSeconds(0.5);  // fading
    // Recycled by hand in the middle of its fade, which is the moment a leftover tween could
    // follow it into the next life.
    icon->Recyle();
    auto* again = pool.SpawnObject<JumpIcon>(burst, Vector3(0.f), &canvas.transform());
    // The pool must return the same object, or the test would say nothing about leftovers.
    ASSERT_EQ(again, icon);
    EXPECT_EQ(again->GetComponent<Image>()->color().a, 1.f);
    // 0.9 s after the first spawn but only 0.4 s into the second life. The 0.5 s below then lets
    // the second fade finish.
    headless.StepSeconds(0.4);  // the first life's fade would have ended here
    EXPECT_TRUE(again->gameObject().activeSelf());
    headless.StepSeconds(0.5);
    EXPECT_FALSE(again->gameObject().activeSelf());
}
