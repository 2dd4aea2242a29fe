/*
 * Checks how a pet follows its target: when it sets off, when it rests, how it moves in height and
 * what it does without data. The fixture provides the pool, a pet prefab with a model and
 * animator, and a movable target; the tests call Setup and then step the world. Starting and
 * stopping use different distances, 5 and 2, so a pet already walking keeps going in between.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Resources.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Characters/PetModelTavrin.h"
#include "game/Scripts/Characters/PetTavrin.h"
#include "game/Scripts/Data/PetDataTavrin.h"
#include "support/HeadlessWorld.h"

using engine::Vector3;

namespace {

// A pet following a marker on open ground; distances are set by moving the marker.
class PetTavrinTest : public ::testing::Test {
protected:
    PetTavrinTest()
    {
        // The model goes back to this pool and is counted there by its prefab name, so the pool is
        // created before a test calls Setup.
        host.Create("Pool").AddComponent<DorskExtension::Common::PoolObjects>();
        data->Model = engine::MakePrefab("Pets/Slime", [](engine::GameObject& root) {
            auto& model = root.AddComponent<PetModelTavrin>();
            model.animator = &root.AddComponent<engine::Animator>();
            model.animator->SetController(engine::AnimatorController::LoadFile(
                std::filesystem::path(TAVRIN_CONTENT_DIR) / "animation" / "PetAnimator.json"));
        });
        pet = &host.Create("Pet").AddComponent<PetTavrin>();
        pet->followSpeed = 6.f;
    }

    // Puts the target `distance` units east of the pet.
    void TargetAt(float distance)
    {
        target.transform().SetPosition(pet->transform().position() + Vector3(distance, 0.f, 0.f));
    }

    tavrin::test::HeadlessWorld host;
    engine::GameObject& target = host.Create("Target");
    std::shared_ptr<PetDataTavrin> data = std::make_shared<PetDataTavrin>();
    PetTavrin* pet = nullptr;
};

struct GapCase {
    bool startMoving;  // the state before the frame
    float distance;
    bool moving;  // after it
};

class PetGapTest : public PetTavrinTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(PetGapTest, SetsOffBeyondTheAllowedDistanceAndRestsInsideTheTargetDistance)
{
    const GapCase& c = GetParam();
    pet->Setup(&target.transform(), data);
    ASSERT_TRUE(pet->IsSettedUp());
    // A walking pet needs a first frame with a far target, 10 being beyond the 5 it takes to set
    // off.
    if (c.startMoving) {
        TargetAt(10.f);
        host.Step();
        ASSERT_TRUE(pet->IsMoving());
    }
    // One frame moves the pet by at most 0.1 units: measure the gap after it.
    TargetAt(c.distance + (c.startMoving ? 0.1f : 0.f));
    host.Step();
    EXPECT_EQ(pet->IsMoving(), c.moving) << c.distance;
}

// For a walking pet the case of 2 puts the target at 2.1; after a frame of 0.1 the gap is 2 and it
// walks on. The case of 1.99 starts at 2.09, ends at 1.99 and rests.
INSTANTIATE_TEST_SUITE_P(Gaps, PetGapTest,
                         ::testing::Values(GapCase{false, 5.f, false}, GapCase{false, 5.01f, true},
                                           GapCase{true, 2.f, true}, GapCase{true, 1.99f, false},
                                           GapCase{true, 3.5f, true}));

TEST_F(PetTavrinTest, ItWalksStraightAtItsTargetInThreeDimensionsAndSettlesNearIt)
{
    pet->Setup(&target.transform(), data);
    ASSERT_NE(pet->Model(), nullptr);
    // The gap starts at about 8.5, beyond 5. Getting within 2 takes about 6.5 units, a little over
    // one second at speed 6, so two seconds leave time to settle.
    target.transform().SetPosition(pet->transform().position() + Vector3(8.f, 3.f, 0.f));
    host.StepSeconds(2.0);
    const float gap = glm::distance(pet->transform().position(), target.transform().position());
    EXPECT_LT(gap, 2.f);
    EXPECT_GT(pet->transform().position().y, 1.f) << "it climbs towards a higher target";
    EXPECT_FALSE(pet->IsMoving());
}

TEST_F(PetTavrinTest, WithoutPetDataItHasNoModelAndNeverMoves)
{
    pet->Setup(&target.transform(), data);
    pet->Setup(&target.transform(), nullptr);
    EXPECT_EQ(pet->Model(), nullptr) << "the previous model went back to the pool";
    EXPECT_EQ(DorskExtension::Common::PoolObjects::Ins()->WaitingCount("Pets/Slime"), 1u);
    const Vector3 start = pet->transform().position();
    // A pet with data would set off at 20, so staying put comes from the missing data.
    TargetAt(20.f);
    host.StepSeconds(1.0);
    EXPECT_EQ(pet->transform().position(), start);
}

}  // namespace
