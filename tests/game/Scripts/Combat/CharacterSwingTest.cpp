/*
 * Plays a seeker's swing from detection to kill. Physics steps let the cone attacker scan and
 * collect targets, the first report starts the attack animation, and the attack event then strikes
 * what was collected and empties the list. The tests vary the scene around those stages: a target
 * that turns invisible, a wall in the way, a revive before the strike. FixedSteps runs the scans,
 * and StepUntil runs on until the swing is over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animator.h"
#include "game/Scripts/Characters/CharacterAnimState.h"
#include "game/Scripts/Combat/ConeAttackerTavrin.h"
#include "tests/game/Scripts/Characters/CharacterModel.h"
#include "tests/game/Scripts/Combat/CombatTestScene.h"

using engine::Vector3;
using tavrin::test::CombatCharacter;
using tavrin::test::CombatTestScene;
using tavrin::test::kHiderLayer;
using tavrin::test::kItemLayer;
using tavrin::test::kObstacleLayer;
using tavrin::test::kSeekerLayer;

namespace {

// A seeker bot as its set-up leaves it: its model (the game's body animator, relay and controller)
// carries a cone attacker at chest height; the bot has taken the model's controller and weapon, is in
// play, and scans on the seeker's mask.
class CharacterSwingTest : public ::testing::Test {
protected:
    CharacterSwingTest()
    {
        seeker = &scene.Body<CombatCharacter>("Seeker", {0.f, 0.f, 0.f}, kSeekerLayer);
        model = tavrin::test::MakeCharacterModel(scene.host.world(), tavrin::test::CharacterAnimator(),
                                                 &seeker->transform());
        engine::GameObject& weapon = scene.host.Create("Weapon", &model.object->transform());
        cone = &weapon.AddComponent<ConeAttackerTavrin>();
        cone->catchAngle = 30.f;
        cone->numOfRay = 4;
        cone->range = 4.f;

        // The controller and weapon are looked up from the model's transform, so the weapon has to
        // hang under the model before these calls.
        seeker->GetAnimationController(&model.object->transform());
        seeker->GetWeapon(&model.object->transform());
        seeker->Revive();
        cone->SetLayer({kObstacleLayer, kHiderLayer, kItemLayer});
        cone->Active(true);
    }

    CombatTestScene scene;
    CombatCharacter* seeker = nullptr;
    tavrin::test::CharacterModel model;
    ConeAttackerTavrin* cone = nullptr;
};

TEST_F(CharacterSwingTest, ATargetInRangeStartsTheSwingAndTheAttackEventKillsIt)
{
    ASSERT_EQ(seeker->attacker, cone);
    ASSERT_EQ(cone->Owner(), seeker);
    // Two units away along z, within the cone's range of 4.
    CombatCharacter& hider = scene.Body<CombatCharacter>("Hider", {0.f, 0.f, 2.f}, kHiderLayer);

    scene.FixedSteps(1);
    EXPECT_TRUE(seeker->isAttacking) << "the first report starts the swing";
    EXPECT_EQ(model.controller->CurrentState(), CharacterAnimState::Attack);
    EXPECT_TRUE(hider.IsAlive()) << "the physics step only collects";

    // The swing's clips strike 0.3 to 0.4 s in; until then the scans keep collecting.
    scene.FixedSteps(10);
    EXPECT_TRUE(hider.IsAlive());
    EXPECT_TRUE(cone->HasCatched(hider.GetID()));

    // Gives the swing a limit of 60 to end; the assertion stops the test rather than letting the
    // checks below read a half-finished swing.
    ASSERT_TRUE(scene.host.StepUntil([&] { return !seeker->isAttacking; }, 60));
    EXPECT_FALSE(hider.IsAlive());
    // A single entry means the strike killed it once, although the scans had gone on over several
    // steps.
    EXPECT_EQ(hider.killedBy, (std::vector<CharacterTavrin*>{seeker}));
    EXPECT_EQ(cone->CatchedCount(), 0u);
    EXPECT_EQ(scene.host.log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(CharacterSwingTest, ATargetThatTurnedInvisibleBeforeTheStrikeSurvivesIt)
{
    CombatCharacter& hider = scene.Body<CombatCharacter>("Hider", {0.f, 0.f, 2.f}, kHiderLayer);
    scene.FixedSteps(1);
    ASSERT_TRUE(seeker->isAttacking);
    ASSERT_TRUE(cone->HasCatched(hider.GetID()));

    // The entry was collected while the hider was visible, so surviving depends on its visibility
    // when the strike lands.
    hider.SetIsVisible(false);  // the invisibility skill
    ASSERT_TRUE(scene.host.StepUntil([&] { return !seeker->isAttacking; }, 60));
    EXPECT_TRUE(hider.IsAlive());
    EXPECT_EQ(cone->CatchedCount(), 0u) << "the strike drops the entry all the same";
}

TEST_F(CharacterSwingTest, ATargetBehindAWallStartsNoSwing)
{
    // Spans x -3 to 3 and y 0 to 2 at z 1.5, between the seeker and a hider at z 3. That hider is
    // within the range of 4, so the wall is what keeps the swing from starting.
    scene.Wall({0.f, 1.f, 1.5f}, {6.f, 2.f, 0.1f});
    CombatCharacter& hider = scene.Body<CombatCharacter>("Hider", {0.f, 0.f, 3.f}, kHiderLayer);

    scene.FixedSteps(50);
    EXPECT_FALSE(seeker->isAttacking);
    EXPECT_TRUE(hider.IsAlive());
}

TEST_F(CharacterSwingTest, ASeekerThatRevivesForgetsWhatItCaught)
{
    CombatCharacter& hider = scene.Body<CombatCharacter>("Hider", {0.f, 0.f, 2.f}, kHiderLayer);
    scene.FixedSteps(1);
    ASSERT_TRUE(cone->HasCatched(hider.GetID()));

    // At 20 units it is far beyond the range of 4, so a new scan could not catch it again and
    // refill the list after the revive.
    hider.transform().SetPosition({20.f, 1.f, 0.f});  // gone out of reach meanwhile
    seeker->Revive();
    EXPECT_EQ(cone->CatchedCount(), 0u);
    EXPECT_FALSE(seeker->isAttacking);
}

}  // namespace
