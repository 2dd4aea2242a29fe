/*
 * Plays a squash-and-stretch bounce on a bare object and compares its scale with worked values at
 * the end of each part. Adding the component to the active object already starts the bounce, so
 * tests that want other settings stop it first. Time is moved in chosen frame lengths, and the
 * count of active tweens tells whether anything still runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/DOTween.h"
#include "game/DorskExtension/UI/BouncingAnim.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class BouncingAnimTest : public ::testing::Test {
protected:
    // Frames of equal length adding up to exactly `seconds` (a frame never exceeds a third of one).
    void Advance(double seconds)
    {
        // Rounding the count up keeps each frame at 0.25 s or less: 2.0 s gives 8 frames of 0.25,
        // and 0.2 / 1.5 s gives one frame of 0.133.
        const int frames = static_cast<int>(std::ceil(seconds / 0.25));
        headless.Step(frames, seconds / frames);
    }

    tavrin::test::HeadlessWorld headless;
    GameObject& object = headless.Create("Badge");
};

}  // namespace

TEST_F(BouncingAnimTest, DefaultBounceDiesAwayThenHoldsAndLoops)
{
    auto& bounce = object.AddComponent<BouncingAnim>();
    (void)bounce;
    // Time since the previous row, and the scale due at its end. The swing away from 1 goes 0.5,
    // 0.333, 0.222, 0.148, then nothing, followed by the 2 s hold.
    struct Step {
        double seconds;
        float x;
        float y;
    };
    // Each bounce 1.5 times weaker and shorter than the one before, x and y in opposition.
    const Step steps[] = {{0.2, 1.5f, 0.5f},
                          {0.2 / 1.5, 1.f - 1.f / 3.f, 1.f + 1.f / 3.f},
                          {0.2 / 2.25, 1.f + 2.f / 9.f, 1.f - 2.f / 9.f},
                          {0.2 / 3.375, 1.f - 4.f / 27.f, 1.f + 4.f / 27.f},
                          {0.2 / 5.0625, 1.f, 1.f},
                          {2.0, 1.f, 1.f}};
    Time::SetTimeScale(0.f);  // looping bounces run on unscaled time
    // The second pass expects the same values, so a loop that kept its weakened strength or
    // drifted in time would fail.
    for (int loop = 0; loop < 2; ++loop) {
        for (const Step& step : steps) {
            Advance(step.seconds);
            const Vector3 scale = object.transform().localScale();
            EXPECT_NEAR(scale.x, step.x, 2e-3f) << "loop " << loop << " after " << step.seconds;
            EXPECT_NEAR(scale.y, step.y, 2e-3f) << "loop " << loop << " after " << step.seconds;
        }
    }
}

TEST_F(BouncingAnimTest, WithoutLoopPlaysOnceOnGameTime)
{
    auto& bounce = object.AddComponent<BouncingAnim>();
    // The bounce begun by AddComponent is looping, so it must end before Loop is changed and a new
    // one played.
    bounce.StopAnim();
    bounce.Loop = false;
    bounce.PlayAnim();
    Time::SetTimeScale(0.f);
    headless.Step(30);
    EXPECT_EQ(object.transform().localScale(), Vector3(1.f));
    Time::SetTimeScale(1.f);
    // A single 0.2 s frame lands on the first peak.
    headless.Step(1, 0.2);
    EXPECT_NEAR(object.transform().localScale().x, 1.5f, 2e-3f);
    // About 3.3 s, longer than the whole bounce and the hold, so a loop would still have tweens
    // running here.
    headless.Step(200);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    EXPECT_NEAR(object.transform().localScale().x, 1.f, 1e-4f);
}

TEST_F(BouncingAnimTest, PlaysOnTheFirstEnableOnlyAndSetUpClearsThat)
{
    auto& bounce = object.AddComponent<BouncingAnim>();
    EXPECT_TRUE(bounce.played);
    headless.Step(3);
    bounce.StopAnim();
    EXPECT_EQ(object.transform().localScale(), Vector3(1.f));
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);

    // A value other than the default, to show that AutoSetUp writes the field back to 4.
    bounce.numberOfBounc = 9;
    bounce.AutoSetUp();
    EXPECT_FALSE(bounce.played);
    EXPECT_EQ(bounce.numberOfBounc, 4);
    // With played cleared, the next enable counts as the first again and starts tweens.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 2);
}
