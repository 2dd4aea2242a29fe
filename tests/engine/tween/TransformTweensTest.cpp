/*
 * Runs transform tweens in a headless world, stepped frame by frame, and checks the rotation,
 * position and scale they leave behind, in places also midway. For turns about Z the fixture adds
 * up the change of each frame, because a final quaternion alone cannot tell 14 degrees from twelve
 * turns and 14 degrees. The table tests share one spinner: those for rotation and jumps reset its
 * pose for each case, while the axis test lets each case start from the pose the case before it
 * left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using tavrin::test::HeadlessWorld;

namespace {

constexpr int kSecond = 60;

// Signed turn about local Z between two rotations that differ only about Z, in (-180, 180].
float ZTurn(Quaternion from, Quaternion to)
{
    // The change is taken in the frame of the first rotation, so from 30 to 50 degrees gives z =
    // sin 10, w = cos 10, and twice the atan2 is 20.
    Quaternion delta = glm::inverse(from) * to;
    float degrees = glm::degrees(2.f * std::atan2(delta.z, delta.w));  // (-360, 360]
    // A quaternion and its negation are the same rotation, so a small turn can come out as its
    // long way round: 350 here becomes -10.
    if (degrees > 180.f) return degrees - 360.f;
    return degrees <= -180.f ? degrees + 360.f : degrees;
}

// The sum in TurnOver holds only while a single frame turns less than 180 degrees; a bigger step
// would be read as a turn the other way.
class TransformTweensTest : public ::testing::Test {
protected:
    // Steps frame by frame and adds up the turn about local Z, so whole turns are counted.
    float TurnOver(int frames)
    {
        float total = 0.f;
        for (int i = 0; i < frames; ++i) {
            // Copied before the step, since the step changes the rotation it is compared with.
            Quaternion before = spinner.localRotation();
            headless.Step();
            total += ZTurn(before, spinner.localRotation());
        }
        return total;
    }

    HeadlessWorld headless;
    // Initialised from headless, so it has to stay declared after it.
    Transform& spinner = headless.Create("Spinner").transform();
};

}  // namespace

TEST_F(TransformTweensTest, RelativeRotationBeyond360SettlesOnWholeTurns)
{
    spinner.SetLocalRotation(Euler(0.f, 0.f, 30.f));
    Quaternion start = spinner.localRotation();
    // The wheel: twelve turns and 14 degrees, then back 14 degrees with a bounce.
    DOLocalRotate(spinner, {0.f, 0.f, 12 * 360.f + 14.f}, 4.f, RotateMode::LocalAxisAdd)
        .SetEase(Ease::InOutSine)
        .OnComplete([this] {
            // Created only when the first tween ends, so this one starts from 30 + 14 = 44 degrees
            // and brings the wheel back to 30.
            DOLocalRotate(spinner, {0.f, 0.f, -14.f}, 1.f, RotateMode::LocalAxisAdd).SetEase(Ease::OutBounce);
        });
    // One frame more than the four seconds need, as a margin for rounding in the summed frame
    // times.
    EXPECT_NEAR(TurnOver(4 * kSecond + 1), 12 * 360.f + 14.f, 0.05f);
    EXPECT_NEAR(TurnOver(kSecond + 2), -14.f, 0.05f);
    EXPECT_NEAR(Angle(spinner.localRotation(), start), 0.f, 0.05f);
}

TEST_F(TransformTweensTest, RotationModes)
{
    struct Case {
        const char* name;
        RotateMode mode;
        Vector3 degrees;
        float expectedTurn;  // summed over the frames, so whole turns count
    };
    // From zero, 270 is reached sooner by turning -90; 810 is two turns and 90, and -400 is one
    // turn and 40 backwards, neither of which may be shortened.
    const Case cases[] = {
        {"fast takes the short way", RotateMode::Fast, {0.f, 0.f, 270.f}, -90.f},
        {"beyond 360 turns the angles", RotateMode::FastBeyond360, {0.f, 0.f, 810.f}, 810.f},
        {"local axis add", RotateMode::LocalAxisAdd, {0.f, 0.f, -400.f}, -400.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spinner.SetLocalRotation(QuaternionIdentity);
        // At an even pace the largest case turns 810 / 60 = 13.5 degrees a frame, well within what
        // ZTurn can tell apart.
        DOLocalRotate(spinner, c.degrees, 1.f, c.mode).SetEase(Ease::Linear);
        EXPECT_NEAR(TurnOver(kSecond + 1), c.expectedTurn, 0.05f);
    }
}

TEST_F(TransformTweensTest, AxisAddRotatesAboutWorldOrOwnAxes)
{
    struct Case {
        RotateMode mode;
        Vector3 forward;  // after +90 about Y, starting pitched down 90 about X
    };
    // Forward starts as (0, -1, 0), which lies on the world Y axis, so a turn about that axis
    // leaves it alone. The spinner's own Y axis points along world +Z after the pitch, and 90
    // degrees about that takes forward to (1, 0, 0).
    for (Case c : {Case{RotateMode::WorldAxisAdd, {0.f, -1.f, 0.f}},
                   Case{RotateMode::LocalAxisAdd, {1.f, 0.f, 0.f}}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        spinner.SetRotation(AngleAxis(90.f, Vector3Right));  // forward points down
        DORotate(spinner, {0.f, 90.f, 0.f}, 0.5f, c.mode);
        headless.Step(kSecond);
        Vector3 forward = spinner.forward();
        EXPECT_NEAR(glm::length(forward - c.forward), 0.f, 1e-4f);
    }
}

TEST_F(TransformTweensTest, JumpArcsOverTheStraightLine)
{
    struct Case {
        int jumps;
        float atQuarter;  // height above the line at a quarter of the time
        float atHalf;
    };
    // Each hop is a parabola 2 high. With one jump a quarter of the time gives 4 × 2 × 0.25 × 0.75
    // = 1.5; with two it is the top of the first hop, and half time is the landing between them.
    for (Case c : {Case{1, 1.5f, 2.f}, Case{2, 2.f, 0.f}}) {
        SCOPED_TRACE(c.jumps);
        spinner.SetPosition({0.f, 1.f, 0.f});
        Tween jump = DOJump(spinner, {4.f, 1.f, 0.f}, 2.f, c.jumps, 1.f).SetEase(Ease::Linear);
        headless.Step(kSecond / 4);
        EXPECT_NEAR(spinner.position().y, 1.f + c.atQuarter, 1e-3f);
        headless.Step(kSecond / 4);
        EXPECT_NEAR(spinner.position().x, 2.f, 1e-3f);
        EXPECT_NEAR(spinner.position().y, 1.f + c.atHalf, 1e-3f);
        headless.Step(kSecond / 2 + 1);
        EXPECT_EQ(spinner.position(), Vector3(4.f, 1.f, 0.f));
        EXPECT_FALSE(jump.IsActive());
    }
}

TEST_F(TransformTweensTest, AxisTweensKeepTheOtherAxesAndHonourTheParent)
{
    Transform& parent = headless.Create("Parent").transform();
    parent.SetPosition({10.f, 0.f, 0.f});
    parent.SetLocalScale(Vector3(2.f));
    spinner.SetParent(&parent, false);
    spinner.SetLocalPosition({1.f, 2.f, 3.f});
    spinner.SetLocalScale({1.f, 1.f, 1.f});
    struct Case {
        const char* name;
        // A function rather than a ready tween, so that it is made only when the loop reaches its
        // case and starts from the pose left there.
        std::function<Tween()> make;
        std::function<Vector3()> read;
        Vector3 expected;
    };
    // The order matters. World is (10, 0, 0) + 2 × local, so moving world x to 0 leaves local x at
    // -5, which the next case expects. The last case jumps to scale x 0 and returns to the 0.5 set
    // by the uniform scale before it.
    const Case cases[] = {
        {"move x (world)",
         [&] { return DOMoveX(spinner, 0.f, 0.5f); },
         [&] { return spinner.position(); },
         {0.f, 4.f, 6.f}},
        {"local move z",
         [&] { return DOLocalMoveZ(spinner, -1.f, 0.5f); },
         [&] { return spinner.localPosition(); },
         {-5.f, 2.f, -1.f}},
        {"local move",
         [&] {
             return DOLocalMove(spinner, {1.f, 1.f, 1.f}, 0.5f);
         },
         [&] { return spinner.localPosition(); },
         {1.f, 1.f, 1.f}},
        {"move (world)",
         [&] {
             return DOMove(spinner, {12.f, 2.f, 2.f}, 0.5f);
         },
         [&] { return spinner.localPosition(); },
         {1.f, 1.f, 1.f}},
        {"scale y",
         [&] { return DOScaleY(spinner, 3.f, 0.5f); },
         [&] { return spinner.localScale(); },
         {1.f, 3.f, 1.f}},
        {"scale uniform",
         [&] { return DOScale(spinner, 0.5f, 0.5f); },
         [&] { return spinner.localScale(); },
         {0.5f, 0.5f, 0.5f}},
        {"scale x from 0",
         [&] { return DOScaleX(spinner, 0.f, 0.5f).From(); },
         [&] { return spinner.localScale(); },
         {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The returned handle is dropped; the tween runs on without it.
        c.make();
        headless.Step(kSecond);
        Vector3 value = c.read();
        EXPECT_NEAR(glm::length(value - c.expected), 0.f, 1e-4f)
            << value.x << ", " << value.y << ", " << value.z;
    }
}
