/*
 * Checks touch and camera control in three groups. The first builds a joystick area and an aiming
 * area on a canvas, sends presses and moves to them and records the raised events. The second
 * feeds drags straight to the rotator and compares its target angle, which changes at once, and
 * the actual transforms, which follow over later frames. The third drives two virtual cameras and
 * a blender through the camera controller. The joystick and camera controllers sit on inactive
 * objects until their fields are filled in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlender.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Joystick.h"
#include "game/Scripts/Characters/CameraControllerTavrin.h"
#include "game/Scripts/Characters/HWJoyStickControllerTavrin.h"
#include "game/Scripts/Characters/PlayerRotatorTavrin.h"
#include "game/Scripts/Characters/RotationInputTavrin.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The match screen's two touch areas as the screen builds them: the joystick area on the lower half
// (its stick hidden until pressed, four arrows around it) and the aiming area over the upper half.
class TouchAreasTest : public tavrin::test::UiFixture {
protected:
    TouchAreasTest()
    {
        Canvas& canvas = MakeCanvas();
        RectTransform& area = Panel("JoystickArea", canvas.transform(), {0.f, -480.f}, {1080.f, 960.f});
        RectTransform& stick = Element("JoyStickMain", area, {0.f, 0.f}, {200.f, 200.f});
        auto& joystick = stick.gameObject().AddComponent<Joystick>();
        joystick.SetFloating(false);
        // The order fixes the indices used below, where arrows[0] is Top and arrows[3] is Bot. The
        // arrows are children of the stick, but activeSelf still tells each arrow's own state when
        // the stick is hidden.
        for (const char* name : {"Top", "Right", "Left", "Bot"})
            arrows.push_back(&Element(name, stick, {0.f, 0.f}, {20.f, 20.f}).gameObject());
        area.gameObject().SetActive(false);  // the scene's values are set before the controller wakes
        controller = &area.gameObject().AddComponent<HWJoyStickControllerTavrin>();
        controller->JoyStickMain = &stick.gameObject();
        controller->Top = arrows[0];
        controller->Right = arrows[1];
        controller->Left = arrows[2];
        controller->Bot = arrows[3];
        area.gameObject().SetActive(true);

        RectTransform& aim = Panel("AimArea", canvas.transform(), {0.f, 480.f}, {1080.f, 960.f});
        rotation = &aim.gameObject().AddComponent<RotationInputTavrin>();
        below = &Element("Below", canvas.transform(), {0.f, 0.f}, {1.f, 1.f});
        upper = &Element("Upper", canvas.transform(), {0.f, 0.f}, {1.f, 1.f});
        rotation->target = &Element("Crosshair", *below, {0.f, 0.f}, {10.f, 10.f});
        rotation->belowTrans = below;
        rotation->upperTrans = upper;

        JoyStickController::OnChangeMoveInput.Add(this, [this](Vector2 v) { moves.push_back(v); });
        RotationInputTavrin::OnChangeInput.Add(this, [this](Vector2 v) { drags.push_back(v); });
        headless.Step();
    }
    ~TouchAreasTest() override
    {
        // The events are static and the handlers capture this, so an event raised after the
        // fixture is gone would otherwise call into a destroyed object.
        JoyStickController::OnChangeMoveInput.RemoveAll(this);
        RotationInputTavrin::OnChangeInput.RemoveAll(this);
    }

    // Joins the names of the active arrows, so two arrows showing at once would give a string such
    // as TopRight and fail the comparison.
    std::string ShownArrows() const
    {
        std::string shown;
        for (GameObject* arrow : arrows)
            if (arrow->activeSelf()) shown += arrow->name();
        return shown;
    }

    HWJoyStickControllerTavrin* controller = nullptr;
    RotationInputTavrin* rotation = nullptr;
    RectTransform* below = nullptr;
    RectTransform* upper = nullptr;
    std::vector<GameObject*> arrows;
    std::vector<Vector2> moves;
    std::vector<Vector2> drags;
};

TEST_F(TouchAreasTest, APressBringsTheStickUnderTheFingerAndItsPushIsRaisedEveryFrame)
{
    ASSERT_FALSE(controller->JoyStickMain->activeSelf());
    const Vector2 press(300.f, 300.f);
    Press(press);
    EXPECT_TRUE(controller->JoyStickMain->activeSelf());
    Move(press + Vector2(0.f, 100.f));  // a full push up: the stick's radius is 100
    // Drops what the press and move may have raised, so that the count covers just the next three
    // frames.
    moves.clear();
    headless.Step(3);
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_NEAR(moves.back().y, 1.f, 1e-3f);
    EXPECT_NEAR(moves.back().x, 0.f, 1e-3f);
    EXPECT_EQ(ShownArrows(), "Top");

    Release(press + Vector2(0.f, 100.f));
    moves.clear();
    headless.Step(2);
    EXPECT_TRUE(moves.empty());
    EXPECT_FALSE(controller->JoyStickMain->activeSelf());
    EXPECT_EQ(ShownArrows(), "");
}

TEST_F(TouchAreasTest, ExactlyTheArrowNearestThePushShows)
{
    const struct {
        Vector2 push;
        const char* shown;
    } cases[] = {
        {{0.005f, 0.008f}, ""},   // too small to count as a push
        {{0.5f, 0.5f}, "Right"},  // ties go to the horizontal
        {{-0.5f, 0.5f}, "Left"}, {{0.2f, 0.7f}, "Top"}, {{0.1f, -0.9f}, "Bot"},
    };
    for (const auto& c : cases) {
        // Called directly, without a touch. The cases run on one controller, so each also checks
        // that the arrow from the case before was hidden again; for (0.2, 0.7) the vertical part
        // is larger, so Top replaces Left.
        controller->OnChange(c.push);
        EXPECT_EQ(ShownArrows(), c.shown) << c.push.x << ", " << c.push.y;
    }
}

TEST_F(TouchAreasTest, HidingTheScreenMidPushRecentresTheStick)
{
    Press({300.f, 300.f});
    Move({380.f, 300.f});
    ASSERT_TRUE(controller->Stick()->isPressed());
    // The finger is still down here and no release follows, so clearing the press is up to the
    // deactivation.
    controller->gameObject().SetActive(false);
    EXPECT_FALSE(controller->Stick()->isPressed());
    EXPECT_EQ(controller->Stick()->input(), Vector2(0.f));
    moves.clear();
    controller->gameObject().SetActive(true);
    headless.Step(2);
    EXPECT_TRUE(moves.empty());
}

TEST_F(TouchAreasTest, DraggingOnTheAimAreaRaisesTheFingersMovementInPixels)
{
    const Vector2 start(540.f, 1400.f);
    Press(start);
    EXPECT_TRUE(rotation->IsTouched());
    EXPECT_EQ(rotation->target->parent(), upper);
    Move(start + Vector2(30.f, -12.f));
    // Each event carries the change since the last position: 50 - 30 = 20 across, and nothing
    // vertically because y stays at -12.
    Move(start + Vector2(50.f, -12.f));
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[0], Vector2(30.f, -12.f));
    EXPECT_EQ(drags[1], Vector2(20.f, 0.f));
    Release(start + Vector2(50.f, -12.f));
    EXPECT_FALSE(rotation->IsTouched());
    EXPECT_EQ(rotation->target->parent(), below);
    // A finger that merely passes over the area, pressed elsewhere, turns nothing.
    drags.clear();
    // Finger 1 goes down on the joystick area in the lower half and then crosses into the aiming
    // area at y 1500.
    Press({300.f, 300.f}, 1);
    Move({300.f, 1500.f}, 1);
    EXPECT_TRUE(drags.empty());
}

// --- aim ---

// Rotations closer than about 0.16 degrees count as the same (the engine's quaternion angle), so the
// aim settles within that of its target.
constexpr float kAimTolerance = 0.2f;

// Puts the rotator on a body that turns sideways, with a head child that tilts. Drags are scaled
// by changeSpeed, 0.5, so 40 pixels change the target by 20 degrees.
class AimTest : public ::testing::Test {
protected:
    AimTest()
    {
        GameObject& body = headless.Create("Body");
        GameObject& head = headless.Create("Head", &body.transform());
        rotator = &body.AddComponent<PlayerRotatorTavrin>();
        rotator->horizontalRotator = &body.transform();
        rotator->verticalRotator = &head.transform();
        rotator->rotationSpeed = 0.3f;
        rotator->changeSpeed = 0.5f;
        rotator->thresold = 0.01f;
    }

    float Pitch() const { return rotator->verticalRotator->localEulerAngles().x; }
    float Yaw() const { return rotator->horizontalRotator->eulerAngles().y; }

    tavrin::test::HeadlessWorld headless;
    PlayerRotatorTavrin* rotator = nullptr;
};

TEST_F(AimTest, DraggingUpLooksUpAndStopsAtTheHighestPitch)
{
    rotator->OnChangeRotationInput({0.f, 40.f});
    EXPECT_FLOAT_EQ(rotator->TargetAngle().x, -20.f);
    rotator->OnChangeRotationInput({0.f, 400.f});
    EXPECT_FLOAT_EQ(rotator->TargetAngle().x, rotator->minXAngle);
    // A second push against the limit must not pile up, or the next drag down would first have to
    // work off the excess. The -20 pixels that follow give 10 degrees, from -40 to -30.
    rotator->OnChangeRotationInput({0.f, 400.f});
    EXPECT_FLOAT_EQ(rotator->TargetAngle().x, -40.f);
    rotator->OnChangeRotationInput({0.f, -20.f});  // the first drag down counts at once
    EXPECT_FLOAT_EQ(rotator->TargetAngle().x, -30.f);
    headless.Step(60);
    // Compared as an angle difference, so a reading of 330 would match -30.
    EXPECT_NEAR(DeltaAngle(Pitch(), -30.f), 0.f, kAimTolerance);
}

TEST_F(AimTest, ALevelAimTurnsSidewaysAndTheYawHasNoLimit)
{
    rotator->OnChangeRotationInput({200.f, 0.f});  // 100 degrees, pitch stays level
    headless.Step(60);
    EXPECT_NEAR(DeltaAngle(Yaw(), 100.f), 0.f, kAimTolerance);
    EXPECT_NEAR(DeltaAngle(Pitch(), 0.f), 0.f, kAimTolerance);
    // 300 degrees on top of 100 gives 400, kept as it is and not wrapped to 40.
    rotator->OnChangeRotationInput({600.f, 0.f});
    EXPECT_FLOAT_EQ(rotator->TargetAngle().y, 400.f);
}

TEST_F(AimTest, ThePausedGameHoldsTheAimAndAResetLevelsIt)
{
    rotator->OnChangeRotationInput({100.f, -30.f});
    // The input came before the pause, so the target yaw is already 50 degrees; a yaw still at 0
    // shows that the turning itself depends on scaled time.
    Time::SetTimeScale(0.f);
    headless.Step(30);
    EXPECT_NEAR(Yaw(), 0.f, 1e-4f);
    Time::SetTimeScale(1.f);
    headless.Step(60);
    EXPECT_NEAR(DeltaAngle(Yaw(), 50.f), 0.f, kAimTolerance);
    rotator->ResetAngle();
    headless.Step(60);
    EXPECT_NEAR(DeltaAngle(Yaw(), 0.f), 0.f, kAimTolerance);
    EXPECT_NEAR(DeltaAngle(Pitch(), 0.f), 0.f, kAimTolerance);
}

// --- cameras ---

TEST(CameraControllerTest, SwitchesCycleThroughTheCamerasAndFollowingRetargetsWithoutABlend)
{
    tavrin::test::HeadlessWorld headless;
    GameObject& main = headless.Create("Main Camera");
    main.SetTag(Camera::kMainCameraTag);
    main.AddComponent<Camera>();
    auto& blender = main.AddComponent<CameraBlender>();
    blender.SetDefaultBlendTime(0.5f);
    GameObject& rig = headless.Create("Rig");
    rig.SetActive(false);  // the scene's values are set before the controller wakes
    auto& controller = rig.AddComponent<CameraControllerTavrin>();
    std::vector<VirtualCamera*> cameras;
    for (const char* name : {"A", "B"}) {
        cameras.push_back(&headless.Create(name).AddComponent<VirtualCamera>());
        controller.cameras.emplace_back(cameras.back());
    }
    rig.SetActive(true);
    headless.Step();  // the blender takes its first live camera
    EXPECT_TRUE(cameras[0]->enabled());
    EXPECT_FALSE(cameras[1]->enabled());
    EXPECT_FLOAT_EQ(controller.TimeChangeCamera(), 0.5f);

    GameObject& target = headless.Create("Target");
    target.transform().SetPosition({3.f, 1.f, 2.f});
    // With true the controller goes on to the next camera, B, gives that one the target to follow
    // and look at, and the change blends.
    controller.SetCameraFollow(&target.transform(), true);
    EXPECT_EQ(controller.CurrentCamera(), cameras[1]);
    EXPECT_EQ(cameras[1]->follow(), &target.transform());
    EXPECT_EQ(cameras[1]->lookAt(), &target.transform());
    headless.Step();
    EXPECT_TRUE(blender.IsBlending());

    // Longer than the blend time of 0.5, so a blend seen after the next call could not be left
    // over from this one.
    headless.StepSeconds(0.6);
    GameObject& other = headless.Create("Other");
    other.transform().SetPosition({-5.f, 1.f, 0.f});
    // With false the current camera stays and merely gets a new target, so the main camera is at
    // that target after one frame.
    controller.SetCameraFollow(&other.transform(), false);
    headless.Step();
    EXPECT_FALSE(blender.IsBlending());
    EXPECT_NEAR(glm::distance(main.transform().position(), Vector3(-5.f, 1.f, 0.f)), 0.f, 1e-4f);

    // From index 1 of two cameras the next one wraps round to 0.
    controller.SwitchCamera();
    EXPECT_EQ(controller.CurrentCamera(), cameras[0]);
    EXPECT_EQ(controller.CurrentCameraIndex(), 0);
}

}  // namespace
