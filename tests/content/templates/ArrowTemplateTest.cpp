// The ranged attacker firing the shipped arrow template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/templates/ArrowTemplate.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Combat/ArrowTavrin.h"
#include "game/Scripts/Combat/RangedAttackerTavrin.h"
#include "game/Scripts/Data/RunSettingsTavrin.h"
#include "tests/game/Scripts/Combat/CombatTestScene.h"

using engine::Vector3;
using tavrin::test::CombatCharacter;
using tavrin::test::CombatTestScene;
using tavrin::test::kHiderLayer;
using tavrin::test::kItemLayer;
using tavrin::test::kObstacleLayer;
using tavrin::test::kSeekerLayer;
using tavrin::test::TargetDummy;

namespace {

// Counts the fixed steps, to tell frames with and without one apart.
class StepCounter : public engine::Behaviour {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

// An armed hider at the origin looking along +Z: its bow at chest height aims 10 units on the armed
// hider's mask (obstacles, seekers, items) and shoots from a point just inside the hider's own body,
// 1 s between shots. Launch speed: range x shootForce / mass 1 = 30 m/s.
class RangedAttackerTest : public ::testing::Test {
protected:
    RangedAttackerTest()
    {
        shooter = &scene.Body<CombatCharacter>("Shooter", {0.f, 0.f, 0.f}, kHiderLayer);
        engine::GameObject& bow = scene.host.Create("Bow", &shooter->transform());
        bow.transform().SetLocalPosition({0.f, 0.f, 0.f});
        engine::GameObject& muzzle = scene.host.Create("Muzzle", &bow.transform());
        muzzle.transform().SetLocalPosition({0.f, 0.f, 0.3f});
        ranged = &bow.AddComponent<RangedAttackerTavrin>();
        ranged->range = 10.f;
        ranged->shootForce = 3.f;
        ranged->timeDelaySpawnArrow = 1.f;
        // The shipped template, watched: every instance it builds is remembered.
        engine::PrefabRef shipped = content::ArrowTemplate();
        ranged->arrow = engine::MakePrefab(shipped->name, [this, shipped](engine::GameObject& root) {
            shipped->build(root);
            made.push_back(root.GetComponent<ArrowTavrin>());
        });
        ranged->shootPosition = &muzzle.transform();
        ranged->SetLayer({kObstacleLayer, kSeekerLayer, kItemLayer});
        ranged->SetOwner(shooter);
        ranged->OnAttackableObjectInRange.Add(
            [this](IAttackableObjectTavrin* obj) { reports.push_back(obj); });
    }

    ~RangedAttackerTest() override { engine::Time::SetTimeScale(1.f); }

    // The arrows in flight or stuck: active instances of the template.
    std::vector<ArrowTavrin*> Arrows() const
    {
        std::vector<ArrowTavrin*> found;
        for (ArrowTavrin* arrow : made) {
            if (arrow->gameObject().activeInHierarchy()) found.push_back(arrow);
        }
        return found;
    }

    CombatTestScene scene;
    CombatCharacter* shooter = nullptr;
    RangedAttackerTavrin* ranged = nullptr;
    std::vector<IAttackableObjectTavrin*> reports;
    std::vector<ArrowTavrin*> made;
};

TEST_F(RangedAttackerTest, ReportsAgainOnlyOnceTheShotDelayHasPassed)
{
    // A crate takes every arrow and stays, so there is always something to aim at.
    TargetDummy& crate = scene.Dummy("Crate", {0.f, 0.f, 6.f}, kItemLayer);
    ranged->Active(true);

    scene.FixedSteps(1);
    EXPECT_EQ(reports, (std::vector<IAttackableObjectTavrin*>{&crate})) << "ready before the first shot";

    ranged->Attack();  // the strike: a shot, and the delay starts from now
    EXPECT_DOUBLE_EQ(ranged->LastTimeSpawnArrow(), engine::Time::time());
    reports.clear();
    scene.FixedSteps(48);  // 0.96 s after the shot
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(crate.blows.size(), 1u) << "the arrow landed meanwhile";
    scene.FixedSteps(3);
    EXPECT_FALSE(reports.empty());

    // The delay runs on game time: at half speed it takes twice as many real seconds.
    ranged->Attack();
    reports.clear();
    engine::Time::SetTimeScale(0.5f);
    scene.host.StepSeconds(1.9);
    EXPECT_TRUE(reports.empty());
    scene.host.StepSeconds(0.2);
    EXPECT_FALSE(reports.empty());
}

TEST_F(RangedAttackerTest, AnArrowStrikesAnEnemyButNeitherItsShooterNorATeammate)
{
    CombatCharacter& teammate = scene.Body<CombatCharacter>("Teammate", {0.f, 0.f, 3.f}, kHiderLayer);
    CombatCharacter& enemy = scene.Body<CombatCharacter>("Enemy", {0.f, 0.f, 7.f}, kSeekerLayer);
    TargetDummy& crateBehind = scene.Dummy("CrateBehind", {0.f, 0.f, 9.f}, kItemLayer);

    ranged->SpawnArrow();
    std::vector<ArrowTavrin*> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 1u);
    ArrowTavrin* arrow = arrows[0];
    EXPECT_EQ(arrow->Owner(), shooter);
    EXPECT_TRUE(arrow->IsFlying());
    EXPECT_FALSE(arrow->Body()->isKinematic());
    EXPECT_TRUE(arrow->Box()->isTrigger());

    scene.FixedSteps(1);
    EXPECT_NEAR(arrow->Body()->velocity().z, 30.f, 0.5f) << "range x shootForce as one impulse";

    ASSERT_TRUE(scene.host.StepUntil([&] { return !enemy.IsAlive(); }, 60));
    EXPECT_EQ(enemy.killedBy, (std::vector<CharacterTavrin*>{shooter}));
    EXPECT_TRUE(shooter->IsAlive());
    EXPECT_TRUE(teammate.IsAlive());
    EXPECT_FALSE(arrow->gameObject().activeSelf()) << "back in the pool";
    EXPECT_EQ(scene.pool().WaitingCount("Arrow"), 1u);

    scene.FixedSteps(20);
    EXPECT_TRUE(crateBehind.blows.empty()) << "one arrow, one blow";
}

TEST_F(RangedAttackerTest, AnArrowSticksInAThinWallAtAnySpeedAndFliesAgainOnceRecycled)
{
    // 0.05 thick at 150 m/s: the arrow would jump 3 units in one step.
    ranged->shootForce = 15.f;
    engine::GameObject& wall = scene.Wall({0.f, 1.f, 5.f}, {4.f, 4.f, 0.05f});
    CombatCharacter& enemy = scene.Body<CombatCharacter>("Enemy", {0.f, 0.f, 8.f}, kSeekerLayer);

    ranged->SpawnArrow();
    ArrowTavrin* arrow = Arrows().at(0);
    scene.FixedSteps(10);
    EXPECT_FALSE(arrow->IsFlying());
    EXPECT_TRUE(arrow->Body()->isKinematic());
    EXPECT_FALSE(arrow->Box()->isTrigger()) << "solid once stuck";
    const Vector3 stuckAt = arrow->transform().position();
    EXPECT_LT(stuckAt.z, 5.1f);
    EXPECT_GT(stuckAt.z, 4.f);
    EXPECT_TRUE(enemy.IsAlive());

    scene.FixedSteps(10);
    EXPECT_EQ(arrow->transform().position(), stuckAt) << "it stays where it hit";
    EXPECT_TRUE(enemy.IsAlive());

    // Its automatic recycling hands it back; the next shot reuses it and flies as any other.
    scene.host.StepSeconds(5.0);
    ASSERT_FALSE(arrow->gameObject().activeSelf());
    wall.SetActive(false);
    ranged->SpawnArrow();
    ASSERT_EQ(Arrows(), (std::vector<ArrowTavrin*>{arrow}));
    EXPECT_TRUE(arrow->IsFlying());
    EXPECT_FALSE(arrow->Body()->isKinematic());
    EXPECT_TRUE(arrow->Box()->isTrigger());
    ASSERT_TRUE(scene.host.StepUntil([&] { return !enemy.IsAlive(); }, 30));
    EXPECT_EQ(enemy.killedBy, (std::vector<CharacterTavrin*>{shooter}));
}

TEST_F(RangedAttackerTest, TheDevelopmentKeyFiresOnlyWhenThisWorldHasDevelopmentKeysOn)
{
    ranged->Active(true);
    // Another world in the process with the keys on (a second run's settings) changes nothing here.
    engine::World other(std::make_shared<engine::SteppedClock>());
    RunSettingsTavrin::Of(other).developmentKeys = true;
    engine::Input::PressKey(engine::KeyCode::R);
    scene.FixedSteps(1);
    engine::Input::ReleaseKey(engine::KeyCode::R);
    scene.FixedSteps(1);
    EXPECT_TRUE(Arrows().empty());

    RunSettingsTavrin::Of(scene.host.world()).developmentKeys = true;
    engine::Input::PressKey(engine::KeyCode::R);
    scene.FixedSteps(1);
    engine::Input::ReleaseKey(engine::KeyCode::R);
    scene.FixedSteps(1);
    EXPECT_EQ(made.size(), 1u) << "no target needed";
    EXPECT_TRUE(reports.empty());

    // Within the shot delay the key does nothing.
    engine::Input::PressKey(engine::KeyCode::R);
    scene.FixedSteps(1);
    engine::Input::ReleaseKey(engine::KeyCode::R);
    scene.FixedSteps(1);
    EXPECT_EQ(made.size(), 1u);

    // Held down over many steps, it is one press.
    scene.FixedSteps(50);
    engine::Input::PressKey(engine::KeyCode::R);
    scene.FixedSteps(60);  // longer than the shot delay
    engine::Input::ReleaseKey(engine::KeyCode::R);
    scene.FixedSteps(1);
    EXPECT_EQ(made.size(), 2u);
}

TEST_F(RangedAttackerTest, APressInAFrameWithoutAPhysicsStepWaitsForTheNextStep)
{
    RunSettingsTavrin::Of(scene.host.world()).developmentKeys = true;
    auto& counter = scene.host.Create("Counter").AddComponent<StepCounter>();
    ranged->Active(true);
    scene.FixedSteps(1);  // in phase: a step has just run

    // Short frames: a press and release inside one that runs no step.
    const int before = counter.steps;
    engine::Input::PressKey(engine::KeyCode::R);
    engine::Input::ReleaseKey(engine::KeyCode::R);
    scene.host.Step(1, 0.004);
    ASSERT_EQ(counter.steps, before) << "the frame ran no physics step";
    EXPECT_TRUE(Arrows().empty());

    scene.host.StepUntil([&] { return counter.steps > before; }, 10);
    EXPECT_EQ(Arrows().size(), 1u);
    scene.FixedSteps(60);
    EXPECT_EQ(made.size(), 1u) << "one press, one arrow";
}

}  // namespace
