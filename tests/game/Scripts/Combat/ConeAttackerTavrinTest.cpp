/*
 * Drives the cone attacker through a headless world and checks what its ray fan catches, when it
 * scans and whom the later strike hits. A scan happens in a physics step while the cone is active:
 * it raises the in-range event and stores the target's id, but deals no blow. Attack then strikes
 * what was stored and empties the store, so the tests run in the order activate, step, attack.
 * Targets are capsule dummies that record their blows, and the fixture's list records the events.
 * The last test covers the layer mask that decides what the rays can touch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/Scripts/Combat/ConeAttackerTavrin.h"
#include "tests/game/Scripts/Combat/CombatTestScene.h"

using engine::Vector3;
using tavrin::test::CombatTestScene;
using tavrin::test::kHiderLayer;
using tavrin::test::kItemLayer;
using tavrin::test::kObstacleLayer;
using tavrin::test::kSeekerLayer;
using tavrin::test::TargetDummy;

namespace {

// Feet on the ground at `distance` from an attacker at the origin, `degrees` to the right of +Z.
Vector3 At(float degrees, float distance)
{
    // The angle is measured from +Z, so the sine goes to x and the cosine to z: At(30, 2) is about
    // (1, 0, 1.73). The height stays 0 because Dummy() takes the feet position and lifts the
    // capsule's centre by 1 itself.
    const float rad = glm::radians(degrees);
    return {distance * std::sin(rad), 0.f, distance * std::cos(rad)};
}

// A seeker's fan at chest height looking along +Z: 30 degrees either side, 4 steps, 5 units long,
// on the seeker's mask (obstacles, hiders, items).
class ConeAttackerTest : public ::testing::Test {
protected:
    ConeAttackerTest()
    {
        engine::GameObject& object = scene.host.Create("Cone");
        object.transform().SetPosition({0.f, 1.f, 0.f});
        cone = &object.AddComponent<ConeAttackerTavrin>();
        cone->catchAngle = 30.f;
        // Four steps over the 60 degrees from -30 to 30 put the rays 15 degrees apart, which makes
        // five rays: -30, -15, 0, 15 and 30.
        cone->numOfRay = 4;
        cone->range = 5.f;
        cone->SetLayer({kObstacleLayer, kHiderLayer, kItemLayer});
        // Every event is kept, repeats included, so the size of the list counts reports and not
        // distinct targets.
        cone->OnAttackableObjectInRange.Add([this](IAttackableObjectTavrin* obj) { reports.push_back(obj); });
    }

    // The time scale is static and outlives the scene. Restoring it here keeps a test that set it
    // to 0 from freezing physics in the tests after it, even when it leaves early on a failed
    // assertion.
    ~ConeAttackerTest() override { engine::Time::SetTimeScale(1.f); }

    CombatTestScene scene;
    ConeAttackerTavrin* cone = nullptr;
    std::vector<IAttackableObjectTavrin*> reports;
};

TEST(ConeAttackerTavrinTest, FindsOnlyWhatTheFanReachesInTheOpen)
{
    struct Case {
        const char* what;
        Vector3 feet;
        int layer;
        bool wallBetween;  // a thin wall across the fan 2 units ahead
        bool expected;
    };
    // The dummies have radius 0.5. At 22.5 degrees a target is 7.5 degrees from the rays on both
    // sides: 3 units out that is 3 * sin(7.5) = 0.39, a hit, and 4.9 units out it is 0.64, a miss.
    // Straight ahead, the near surface counts: feet at 5.3 put it at 4.8, inside the range of 5,
    // while feet at 6 put it at 5.5.
    const Case cases[] = {
        {"straight ahead", At(0, 3), kHiderLayer, false, true},
        {"at the left edge", At(-28, 3), kHiderLayer, false, true},
        {"between two rays, close enough to be wider than the gap", At(22.5f, 3), kHiderLayer, false, true},
        {"between two rays, far enough to fall in the gap", At(22.5f, 4.9f), kHiderLayer, false, false},
        {"near the end of the rays", At(0, 5.3f), kHiderLayer, false, true},
        {"behind a wall", At(0, 4), kHiderLayer, true, false},
        {"outside the angle", At(55, 3), kHiderLayer, false, false},
        {"behind the attacker", At(180, 2), kHiderLayer, false, false},
        {"out of range", At(0, 6), kHiderLayer, false, false},
        {"on a layer the mask skips", At(0, 3), kSeekerLayer, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CombatTestScene local;  // one world per case
        engine::GameObject& object = local.host.Create("Cone");
        object.transform().SetPosition({0.f, 1.f, 0.f});
        auto& attacker = object.AddComponent<ConeAttackerTavrin>();
        attacker.catchAngle = 30.f;
        attacker.numOfRay = 4;
        attacker.range = 5.f;
        attacker.SetLayer({kObstacleLayer, kHiderLayer, kItemLayer});
        // The wall spans x from -3 to 3. At z = 2 the outer rays are only about 1.15 off the axis,
        // so none of the five passes around it.
        if (c.wallBetween) local.Wall({0.f, 1.f, 2.f}, {6.f, 2.f, 0.1f});
        TargetDummy& target = local.Dummy("Target", c.feet, c.layer);
        int raised = 0;
        attacker.OnAttackableObjectInRange.Add([&](IAttackableObjectTavrin* obj) {
            EXPECT_EQ(obj, &target);
            ++raised;
        });

        attacker.Active(true);
        local.FixedSteps(1);
        EXPECT_EQ(attacker.HasCatched(target.GetID()), c.expected);
        // The number of events is not fixed at one: the target at 22.5 degrees and 3 units is
        // touched by two rays and is reported by both.
        EXPECT_EQ(raised > 0, c.expected);
        EXPECT_TRUE(target.blows.empty()) << "scanning never strikes";
    }
}

TEST_F(ConeAttackerTest, TheMaskDecidesWhetherAWallStopsTheRays)
{
    scene.Wall({0.f, 1.f, 2.f}, {6.f, 2.f, 0.1f});
    TargetDummy& hider = scene.Dummy("Hider", At(0, 4));
    cone->Active(true);

    scene.FixedSteps(1);
    EXPECT_EQ(cone->CatchedCount(), 0u);

    // Without the obstacle layer the wall is not there for the rays.
    cone->SetLayer({kHiderLayer});
    // The mask is read afresh by the scan, so changing it on an active cone takes effect in the
    // next step without switching the cone off and on.
    scene.FixedSteps(1);
    EXPECT_TRUE(cone->HasCatched(hider.GetID()));
}

TEST_F(ConeAttackerTest, SkipsWhatIsNotAttackableNow)
{
    // Both dummies stand 5 degrees from a ray, 3 * sin(5) = 0.26 off it and well within their
    // radius. The rays do reach them, so only the tag and CanAttack() can keep them out.
    TargetDummy& untagged = scene.Dummy("Untagged", At(-20, 3));
    untagged.gameObject().SetTag("Untagged");
    TargetDummy& unattackable = scene.Dummy("Unattackable", At(20, 3));
    unattackable.canAttack = false;
    cone->Active(true);

    scene.FixedSteps(3);
    EXPECT_EQ(cone->CatchedCount(), 0u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ConeAttackerTest, KeepsEachTargetOnceAcrossRaysAndStepsUntilTheStrike)
{
    // A ball of radius 1.5 that every ray of the fan reaches, and a second target behind its edge.
    TargetDummy& wide = scene.Dummy("Wide", At(0, 2.5f));
    wide.transform().SetLocalScale({3.f, 1.f, 3.f});
    // Only the ray at -30 can reach this one: the next ray, 15 degrees away, passes 4.5 * sin(15)
    // = 1.16 from its centre. That one ray meets the wide target first, since it passes 2.5 *
    // sin(30) = 1.25 from the wide centre, inside the radius of 1.5.
    TargetDummy& other = scene.Dummy("Other", At(-30, 4.5f));
    cone->Active(true);

    scene.FixedSteps(1);
    EXPECT_EQ(cone->CatchedCount(), 1u) << "the wide target shields the other one";
    const size_t wideReports = reports.size();
    EXPECT_GE(wideReports, 5u) << "one report per ray that reached it";

    // The wide one steps aside; the other comes into view and joins the first.
    wide.transform().SetPosition({10.f, 1.f, 0.f});
    // Ten steps see the other target ten times, yet the count rises by one only, because a target
    // already caught is not added again.
    scene.FixedSteps(10);
    EXPECT_EQ(cone->CatchedCount(), 2u);
    EXPECT_TRUE(cone->HasCatched(wide.GetID())) << "kept until the strike though out of sight";
    EXPECT_TRUE(wide.blows.empty());
    EXPECT_TRUE(other.blows.empty());

    // The owner stands behind the cone and on a layer outside the mask, so it cannot enter the
    // catch itself.
    CharacterTavrin* owner = &scene.Body<tavrin::test::CombatCharacter>("Seeker", {0, 0, -5}, kSeekerLayer);
    cone->SetOwner(owner);  // forgets the catch...
    EXPECT_EQ(cone->CatchedCount(), 0u);
    scene.FixedSteps(1);  // ...and the fan sees only the other one now
    cone->Attack();

    ASSERT_EQ(other.blows.size(), 1u);
    EXPECT_EQ(other.blows[0].agent, owner);
    EXPECT_EQ(other.blows[0].type, AttackType::Kill);
    EXPECT_TRUE(wide.blows.empty());
    EXPECT_EQ(cone->CatchedCount(), 0u);

    // A strike with nothing caught does nothing; the next swing collects afresh.
    cone->Attack();
    EXPECT_EQ(other.blows.size(), 1u);
    scene.FixedSteps(1);
    EXPECT_EQ(cone->CatchedCount(), 1u);
    // The step before has caught the target again, so there is a catch to drop. Without it the
    // unchanged blow count below would prove nothing.
    cone->ResetState();
    cone->Attack();
    EXPECT_EQ(other.blows.size(), 1u) << "a reset drops the swing";
}

TEST_F(ConeAttackerTest, ATargetDestroyedBeforeTheStrikeIsSkipped)
{
    TargetDummy& doomed = scene.Dummy("Doomed", At(-20, 3));
    TargetDummy& kept = scene.Dummy("Kept", At(20, 3));
    cone->Active(true);
    scene.FixedSteps(1);
    ASSERT_EQ(cone->CatchedCount(), 2u);

    // Switching the cone off keeps what it has caught, which the blow on the kept target below
    // depends on. It also stops the next step from collecting anything new.
    cone->Active(false);
    // The id is copied while the dummy is alive, because its reference must not be used after the
    // destruction.
    const int32_t doomedId = doomed.GetID();
    engine::Object::Destroy(&doomed.gameObject());
    scene.FixedSteps(1);

    // The list is static and shared by every dummy in the process, so blows from earlier tests
    // have to be cleared before the exact comparison.
    TargetDummy::struck().clear();
    cone->Attack();
    EXPECT_EQ(TargetDummy::struck(), (std::vector<int32_t>{kept.GetID()}));
    EXPECT_NE(kept.GetID(), doomedId);
    EXPECT_EQ(cone->CatchedCount(), 0u);
}

TEST_F(ConeAttackerTest, ScansOnlyWhileActiveAndWhileGameTimeRuns)
{
    scene.Dummy("Hider", At(0, 3));

    scene.FixedSteps(3);
    EXPECT_TRUE(reports.empty()) << "off when created";

    cone->Active(true);
    engine::Time::SetTimeScale(0.f);
    scene.host.Step(30);
    EXPECT_TRUE(reports.empty()) << "no physics step at time scale 0";

    engine::Time::SetTimeScale(1.f);
    scene.FixedSteps(1);
    EXPECT_FALSE(reports.empty());

    reports.clear();
    cone->Active(false);
    scene.FixedSteps(3);
    EXPECT_TRUE(reports.empty());
}

TEST(CharacterAttackerTavrinTest, SetLayerBuildsTheMask)
{
    struct Case {
        std::vector<int> layers;
        uint32_t mask;
    };
    // Each layer sets one bit and the bits are joined: 8, 7 and 9 give 0x100 + 0x80 + 0x200 =
    // 0x380. A repeated layer adds nothing, 40 wraps to bit 8, and -1 wraps to bit 31.
    const Case cases[] = {
        {{8, 7, 9}, 0x380u}, {{8, 6, 9}, 0x340u}, {{}, 0u},
        {{8, 8}, 0x100u},    {{31}, 0x80000000u}, {{40}, 0x100u},  // layer mod 32
        {{-1}, 0x80000000u},
    };
    tavrin::test::HeadlessWorld host;
    auto& cone = host.Create("Cone").AddComponent<ConeAttackerTavrin>();
    for (const Case& c : cases) {
        // Low bits that none of the cases expects are set first, so a SetLayer that added to the
        // old mask instead of replacing it would fail.
        cone.attackLayer = 0x7;
        cone.SetLayer(c.layers);
        EXPECT_EQ(static_cast<uint32_t>(cone.attackLayer), c.mask) << c.layers.size() << " layers";
    }
}

}  // namespace
