/*
 * Checks that choosing a pet state sets the matching trigger on the animator and that the animator
 * reaches that state on the next step. The fixture loads the controller asset from the content
 * folder and links the animator to the pet by hand. The single test goes through run, idle and a
 * value cast from 7, each starting from what the one before left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "game/Scripts/Characters/PetModelTavrin.h"
#include "support/HeadlessWorld.h"

namespace {

// A pet on the content's pet controller, so the triggers are the ones the game ships.
class PetModelTavrinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto controller = engine::AnimatorController::LoadFile(std::filesystem::path(TAVRIN_CONTENT_DIR) /
                                                               "animation" / "PetAnimator.json");
        ASSERT_NE(controller, nullptr);
        engine::GameObject& go = headless.Create("Pet");
        animator = &go.AddComponent<engine::Animator>();
        animator->SetController(controller);
        pet = &go.AddComponent<PetModelTavrin>();
        pet->animator = animator;
    }

    tavrin::test::HeadlessWorld headless;
    engine::Animator* animator = nullptr;
    PetModelTavrin* pet = nullptr;
};

}  // namespace

TEST_F(PetModelTavrinTest, StatesFireTheirTriggers)
{
    pet->SetAnimation(PetModelTavrin::PetState::Run);
    EXPECT_TRUE(animator->IsTriggerSet(engine::Animator::StringToHash("Run")));
    EXPECT_FALSE(animator->IsTriggerSet(engine::Animator::StringToHash("Idle")));
    // The trigger is only pending until the world steps; this frame lets the transition use it up.
    headless.Step();
    EXPECT_TRUE(animator->IsInState("Run"));

    pet->SetAnimation(PetModelTavrin::PetState::Idle);
    headless.Step();
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Fired once: used by the transition, nothing left pending.
    EXPECT_FALSE(animator->IsTriggerSet(engine::Animator::StringToHash("Idle")));

    // Run and Idle were both used up by now, so a trigger found set below could only come from
    // this call.
    pet->SetAnimation(static_cast<PetModelTavrin::PetState>(7));
    EXPECT_FALSE(animator->IsTriggerSet(engine::Animator::StringToHash("Run")));
    EXPECT_FALSE(animator->IsTriggerSet(engine::Animator::StringToHash("Idle")));
    EXPECT_TRUE(headless.log().errors().empty());
}
