/*
 * Steps a headless world and checks which of two virtual cameras the blender follows and how it
 * moves the real camera between them. The fixture sets one camera at x = 0 and another, disabled
 * at first, at x = 10, so the camera's x shows the progress of a blend. Changes to the virtual
 * cameras are judged after a Step, and blend lengths are measured in game time.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlender.h"
#include "engine/render/VirtualCamera.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class CameraBlenderTest : public ::testing::Test {
protected:
    CameraBlenderTest()
    {
        GameObject& cam = headless.Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        // The blender sits on the same object as the Camera, so CameraX reads the pose it produces
        // from its own transform.
        blender = &cam.AddComponent<CameraBlender>();
        a = &AddVirtual("VcamA", {0.f, 0.f, 0.f});
        b = &AddVirtual("VcamB", {10.f, 0.f, 0.f});
        // Leaves only the first virtual camera live, so that a test decides itself when the second
        // one joins.
        b->SetEnabled(false);
    }

    VirtualCamera& AddVirtual(const std::string& name, Vector3 position)
    {
        GameObject& go = headless.Create(name);
        go.transform().SetPosition(position);
        return go.AddComponent<VirtualCamera>();
    }

    float CameraX() const { return blender->transform().position().x; }

    // The three pointers below refer to components of objects created in this world and own
    // nothing.
    tavrin::test::HeadlessWorld headless;
    CameraBlender* blender = nullptr;
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;
};

}  // namespace

TEST_F(CameraBlenderTest, FirstLiveCameraIsTakenAtOnce)
{
    headless.Step();
    EXPECT_EQ(blender->activeVirtualCamera(), a);
    EXPECT_FALSE(blender->IsBlending());
    EXPECT_FLOAT_EQ(CameraX(), 0.f);
    // The timing tests count on this 0.6 s; with another default their steps would no longer fall
    // just before and after the end.
    EXPECT_FLOAT_EQ(blender->defaultBlendTime(), 0.6f);
}

TEST_F(CameraBlenderTest, BlendToTheNewlyEnabledCameraTakesPointSixSecondsOfGameTime)
{
    headless.Step();
    b->SetEnabled(true);
    headless.Step();
    EXPECT_EQ(blender->activeVirtualCamera(), b);
    EXPECT_TRUE(blender->IsBlending());
    EXPECT_FLOAT_EQ(CameraX(), 0.f) << "a blend starts where the camera stood";

    // 0.3 s is half of 0.6 s, so x should be near 5. The wide tolerance leaves room for whole
    // frames and for easing.
    headless.StepSeconds(0.3);
    EXPECT_TRUE(blender->IsBlending());
    EXPECT_NEAR(CameraX(), 5.f, 0.6f) << "half-way in time is about half-way in space (eased)";
    headless.StepSeconds(0.25);
    EXPECT_TRUE(blender->IsBlending()) << "still blending at 0.55 s";
    EXPECT_LT(CameraX(), 10.f);
    // 0.3 + 0.25 + 0.07 = 0.62 s, just past the end, where x must be exactly the target's and not
    // merely close.
    headless.StepSeconds(0.07);
    EXPECT_FALSE(blender->IsBlending()) << "done by 0.62 s";
    EXPECT_FLOAT_EQ(CameraX(), 10.f);
}

TEST_F(CameraBlenderTest, BlendStandsStillAtTimeScaleZero)
{
    headless.Step();
    b->SetEnabled(true);
    headless.StepSeconds(0.2);
    const float x = CameraX();
    // Makes sure the blend is under way; a camera still at 0 would make the standstill below prove
    // nothing.
    ASSERT_GT(x, 0.f);
    Time::SetTimeScale(0.f);
    // Two seconds is more than three times the blend length, so a blend running on real time would
    // have finished.
    headless.StepSeconds(2.0);
    EXPECT_TRUE(blender->IsBlending());
    EXPECT_FLOAT_EQ(CameraX(), x);
    Time::SetTimeScale(1.f);
    // 0.2 s from before the pause and 0.5 s now make 0.7 s, enough to finish only if the earlier
    // progress was kept.
    headless.StepSeconds(0.5);
    EXPECT_FALSE(blender->IsBlending());
    EXPECT_FLOAT_EQ(CameraX(), 10.f);
}

TEST_F(CameraBlenderTest, PriorityPicksTheLiveCameraAndSwitchingBackInOneFrameDoesNotBlend)
{
    headless.Step();
    b->SetEnabled(true);
    b->SetPriority(5);  // lower than a's 10: a stays live although b was enabled later
    headless.Step();
    EXPECT_EQ(blender->activeVirtualCamera(), a);
    EXPECT_FALSE(blender->IsBlending());

    // Off and on again inside one frame: the same camera stays live.
    a->SetEnabled(false);
    // No Step lies between the two calls, so the blender sees only the final state.
    a->SetEnabled(true);
    headless.Step();
    EXPECT_EQ(blender->activeVirtualCamera(), a);
    EXPECT_FALSE(blender->IsBlending());

    // Disabling the live camera hands over to the next with a blend.
    a->SetEnabled(false);
    headless.Step();
    EXPECT_EQ(blender->activeVirtualCamera(), b);
    EXPECT_TRUE(blender->IsBlending());
}

TEST_F(CameraBlenderTest, FollowAndLookAtDriveThePoseAndRetargetingCuts)
{
    GameObject& target = headless.Create("Target");
    target.transform().SetPosition({0.f, 2.f, 5.f});
    // A yaw of 90 degrees turns +Z into +X. The offset (0, 0, -2) becomes (-2, 0, 0), and added to
    // (0, 2, 5) it gives (-2, 2, 5).
    target.transform().SetEulerAngles({0.f, 90.f, 0.f});
    GameObject& focus = headless.Create("Focus");
    focus.transform().SetPosition({0.f, 2.f, 20.f});

    a->SetFollow(&target.transform());
    a->SetFollowOffset({0.f, 0.f, -2.f});  // 2 m behind, in the target's axes: -X in the world
    headless.Step();
    const Vector3 p = blender->transform().position();
    EXPECT_NEAR(p.x, -2.f, 1e-4f);
    EXPECT_NEAR(p.y, 2.f, 1e-4f);
    EXPECT_NEAR(p.z, 5.f, 1e-4f);
    EXPECT_NEAR(blender->transform().forward().x, 1.f, 1e-4f) << "follows the target's rotation";

    a->SetLookAt(&focus.transform());
    headless.Step();
    // The earlier position p still holds, as looking at something turns the camera without moving
    // it. Two unit vectors have a dot product of 1 only when they point the same way.
    const Vector3 look = glm::normalize(focus.transform().position() - p);
    EXPECT_NEAR(glm::dot(blender->transform().forward(), look), 1.f, 1e-4f);

    // Re-targeting the live camera moves the camera at once.
    a->SetFollow(&focus.transform());
    a->SetLookAt(&focus.transform());
    // Without an offset the camera stands on the focus itself, so z must jump from 5 to 20 in one
    // step.
    a->SetFollowOffset(Vector3(0.f));
    headless.Step();
    EXPECT_FALSE(blender->IsBlending());
    EXPECT_NEAR(blender->transform().position().z, 20.f, 1e-4f);

    // A destroyed target reads as none: the virtual camera's own pose.
    Object::Destroy(&focus);
    headless.Step(2);
    EXPECT_NEAR(blender->transform().position().z, 0.f, 1e-4f);
}
