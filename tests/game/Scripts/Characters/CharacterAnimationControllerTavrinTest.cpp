/*
 * Drives the animation controller of a complete model and reads the result from its animator.
 * ChangeAnimation and Attack write parameters at once, but the animator changes state only when
 * the world steps, so the tests look at parameters before a step and at states after it. Attack
 * also draws one of totalAttackCount clips at random, and the attack speed lasts until the clip
 * raises EndAttack through the relay.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/animation/Animator.h"
#include "game/Scripts/Characters/CharacterAnimationKey.h"
#include "support/HeadlessWorld.h"
#include "tests/game/Scripts/Characters/CharacterModel.h"

using tavrin::test::HeadlessWorld;

namespace {

class CharacterAnimationControllerTavrinTest : public ::testing::Test {
protected:
    HeadlessWorld headless;
    // Built in the world of headless, so it must stay declared after it.
    tavrin::test::CharacterModel model =
        tavrin::test::MakeCharacterModel(headless.world(), tavrin::test::CharacterAnimator());

    int StateType() const { return model.animator->GetInteger(CharacterAnimationKey::StateType); }
    // True between firing the trigger and the step in which the animator consumes it.
    bool ChangePending() const
    {
        return model.animator->IsTriggerSet(
            engine::Animator::StringToHash(CharacterAnimationKey::OnChangeState));
    }
};

}  // namespace

TEST_F(CharacterAnimationControllerTavrinTest, ChangeAnimationWritesTheStateAndFiresTheTrigger)
{
    struct Case {
        CharacterAnimState state;
        const char* animatorState;
    };
    // Each state differs from the one before it, and Idle comes last, so a change that was not
    // carried out cannot pass unnoticed.
    const Case cases[] = {{CharacterAnimState::Run, "Run"},     {CharacterAnimState::BlindFold, "BlindFold"},
                          {CharacterAnimState::Found, "Found"}, {CharacterAnimState::Win, "Win"},
                          {CharacterAnimState::Die, "Die"},     {CharacterAnimState::Idle, "Idle"}};
    for (const Case& c : cases) {
        model.controller->ChangeAnimation(c.state);
        EXPECT_EQ(model.controller->CurrentState(), c.state);
        EXPECT_EQ(StateType(), static_cast<int>(c.state));
        EXPECT_TRUE(ChangePending());
        headless.Step();
        EXPECT_TRUE(model.animator->IsInState(c.animatorState)) << c.animatorState;
        EXPECT_FALSE(ChangePending());
    }
    EXPECT_TRUE(headless.log().lines().empty());
}

TEST_F(CharacterAnimationControllerTavrinTest, AttackPicksEachClipWithEqualChance)
{
    // No step is taken in this loop, as only the parameter written by Attack is of interest. With
    // equal chances each clip expects 3000 / 3 = 1000 draws with a standard deviation of about 26,
    // so the limits of 900 and 1100 lie almost four deviations out.
    std::array<int, 3> counts{};
    for (int i = 0; i < 3000; ++i) {
        model.controller->Attack();
        const int type = model.animator->GetInteger(CharacterAnimationKey::AttackType);
        ASSERT_GE(type, 0);
        ASSERT_LT(type, 3);
        ++counts[static_cast<size_t>(type)];
    }
    for (int count : counts) {
        EXPECT_GT(count, 900);
        EXPECT_LT(count, 1100);
    }
    EXPECT_EQ(model.controller->CurrentState(), CharacterAnimState::Attack);
    EXPECT_EQ(StateType(), static_cast<int>(CharacterAnimState::Attack));

    // With one clip the only index left is 0, so any other value would show that the count is not
    // read anew for each attack.
    model.controller->totalAttackCount = 1;
    for (int i = 0; i < 20; ++i) {
        model.controller->Attack();
        EXPECT_EQ(model.animator->GetInteger(CharacterAnimationKey::AttackType), 0);
    }
}

TEST_F(CharacterAnimationControllerTavrinTest, SwingRunsAtAttackSpeedUntilItsEndResetsIt)
{
    EXPECT_FLOAT_EQ(model.controller->AttackSpeed(), 1.f);
    model.controller->totalAttackCount = 1;  // Attack0: "Attack" at 0.3 s, "EndAttack" at 0.7 s
    model.controller->SetAttackSpeed(2.f);
    int hits = 0;
    model.relay->RegisterEvent("Attack", [&] { ++hits; });
    model.controller->Attack();
    // Read before any step: the speed is on the animator as soon as the attack starts.
    EXPECT_FLOAT_EQ(model.animator->speed(), 2.f);

    headless.Step(10, 1.0 / 60);  // 1/6 s at double speed: 0.33 s of clip
    EXPECT_EQ(hits, 1);
    EXPECT_FLOAT_EQ(model.animator->speed(), 2.f);
    // 22 steps in all make 22 / 60 x 2 = 0.73 s of clip, just beyond the end event.
    headless.Step(12, 1.0 / 60);  // past 0.7 s of clip: the controller's own "EndAttack" handler runs
    EXPECT_FLOAT_EQ(model.animator->speed(), 1.f);
    EXPECT_TRUE(model.animator->IsInState("Idle"));
}
