/*
 * Runs endless effects on fresh elements and checks that they move while the game is paused and
 * repeat the same loop without drift. A table describes each effect by how to attach it, which
 * number to read and how many frames a loop lasts, so one test covers them all. The tests after it
 * look at single effects: their end points, random ranges, behaviour on enabling again, and what a
 * stop restores. Frames stand for time throughout, 60 to the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/DOTween.h"
#include "game/DorskExtension/UI/BGLoop.h"
#include "game/DorskExtension/UI/ClockWiseAnimation.h"
#include "game/DorskExtension/UI/FadingSpriteRenderer.h"
#include "game/DorskExtension/UI/NotificationAnim.h"
#include "game/DorskExtension/UI/RotateAnim.h"
#include "game/DorskExtension/UI/ScaleAnim.h"
#include "game/DorskExtension/UI/UpDownAnimation.h"
#include "tests/game/DorskExtension/UI/EffectFixture.h"

using namespace engine;
using namespace engine::ui;
using DorskExtension::UI::FadingSpriteRenderer;
using DorskExtension::UI::Animation::ClockWiseAnimation;
using DorskExtension::UI::Animation::RotateAnim;
using DorskExtension::UI::Animation::ScaleAnim;

namespace {

// Adds nothing to the fixture and only gives these tests their own suite name.
class LoopingEffectsTest : public tavrin::test::EffectFixture {};

// One endless effect: how to put it on an element, what to watch, and its loop length in frames.
struct Looping {
    std::string name;
    std::function<void(GameObject&)> attach;
    // Reduces the effect to one number, chosen so that it changes during the first quarter of the
    // loop.
    std::function<float(GameObject&)> read;
    // Has to match the effect's default timing or the values set in attach, because the test
    // compares readings exactly one period apart.
    int periodFrames;
};

std::vector<Looping> Effects()
{
    return {
        {"BGLoop",  // scrolls down by its own height (200) per second, then jumps back
         [](GameObject& o) {
             // The scroll distance comes from the element's height, so the size is set before the
             // component is added.
             static_cast<RectTransform&>(o.transform()).SetSizeDelta({100.f, 200.f});
             o.AddComponent<BGLoop>().timeMove = 1.f;
         },
         [](GameObject& o) { return static_cast<RectTransform&>(o.transform()).anchoredPosition().y; }, 60},
        {"UpDownAnimation", [](GameObject& o) { o.AddComponent<UpDownAnimation>().distance = 10.f; },
         [](GameObject& o) { return o.transform().localPosition().y; }, 120},
        {"RotateAnim", [](GameObject& o) { o.AddComponent<RotateAnim>().time = 1.f; },
         [](GameObject& o) { return o.transform().localEulerAngles().z; }, 60},
        {"ScaleAnim", [](GameObject& o) { o.AddComponent<ScaleAnim>(); },
         [](GameObject& o) { return o.transform().localScale().x; }, 66},
        {"NotificationAnim", [](GameObject& o) { o.AddComponent<NotificationAnim>(); },
         [](GameObject& o) { return o.transform().localPosition().y; }, 60},
        {"ClockWiseAnimation", [](GameObject& o) { o.AddComponent<ClockWiseAnimation>(); },
         [](GameObject& o) { return o.transform().localRotation().z; }, 60},
        {"FadingSpriteRenderer",
         [](GameObject& o) {
             o.AddComponent<MeshRenderer>();
             o.AddComponent<FadingSpriteRenderer>();
         },
         [](GameObject& o) { return o.GetComponent<FadingSpriteRenderer>()->alpha(); }, 120},
    };
}

}  // namespace

TEST_F(LoopingEffectsTest, RunWhilePausedAndRestartEachLoopFromTheFirstStep)
{
    // Stays in force for the whole table, so movement seen below can't come from game time.
    Pause();
    for (const Looping& effect : Effects()) {
        SCOPED_TRACE(effect.name);
        RectTransform& element = Element(effect.name, canvas.transform(), {0.f, 0.f}, {100.f, 100.f});
        GameObject& object = element.gameObject();
        effect.attach(object);
        // The first frame lets the component start, so the first reading is taken with the effect
        // already running.
        headless.Step();
        const float first = effect.read(object);
        // Integer division: a loop of 66 frames gives 16. The exact quarter doesn't matter, since
        // later readings are whole periods away from this one.
        const int quarter = effect.periodFrames / 4;
        // One frame has already run, so this brings the total to a quarter of a loop.
        headless.Step(quarter - 1);
        const float atQuarter = effect.read(object);
        EXPECT_GT(std::abs(atQuarter - first), 1e-3f) << "stands still at time scale 0";

        // A loop later the effect is where it was a loop earlier: each loop replays the first.
        headless.Step(effect.periodFrames);
        EXPECT_NEAR(effect.read(object), atQuarter, 1e-3f);
        // Two more loops, so a small error that adds up with each loop has a chance to show.
        headless.Step(effect.periodFrames * 2);
        EXPECT_NEAR(effect.read(object), atQuarter, 1e-3f);
        // Removes the element and its tweens before the next effect. An error from a tween that
        // outlived its object would fail the log check at the end.
        Object::Destroy(&object);
        headless.Step();
    }
    EXPECT_TRUE(headless.log().errors().empty());
}

TEST_F(LoopingEffectsTest, BackgroundJumpsBackInsteadOfScrollingOn)
{
    RectTransform& element = Element("Background", canvas.transform(), {0.f, 0.f}, {100.f, 200.f});
    element.gameObject().AddComponent<BGLoop>().timeMove = 1.f;
    // 59 of 60 frames: 200 * 59 / 60 is about 197 units down, just before the jump back.
    headless.Step(kSecond - 1);
    EXPECT_LT(element.anchoredPosition().y, -190.f);
    // 90 frames in all, or one and a half loops. Without the jump back the element would be near
    // -300.
    headless.Step(kSecond / 2 + 1);  // half way through the second loop
    EXPECT_NEAR(element.anchoredPosition().y, -100.f, 1.f);
}

TEST_F(LoopingEffectsTest, UpDownStartsAboveAndSwingsBetweenTheTwoEnds)
{
    RectTransform& element = Element("Bob", canvas.transform(), {0.f, 50.f}, {10.f, 10.f});
    auto& bob = element.gameObject().AddComponent<UpDownAnimation>();
    // Can still be set after AddComponent, because the effect reads it in Start, which runs with
    // the first step.
    bob.distance = 10.f;
    headless.Step(kSecond);  // Start, then one second down
    // The distance is measured both ways from the starting height of 50, so the ends are 40 and 60
    // and the whole swing is 20.
    EXPECT_NEAR(element.localPosition().y, 40.f, 0.1f);
    headless.Step(kSecond);
    EXPECT_NEAR(element.localPosition().y, 60.f, 0.1f);
}

TEST_F(LoopingEffectsTest, RandomBobbingDrawsWithinItsRanges)
{
    // One draw could fall inside the range by luck, so twenty separate components are tried.
    for (int i = 0; i < 20; ++i) {
        auto& bob = Element("Bob", canvas.transform(), {0.f, 0.f}, {10.f, 10.f})
                        .gameObject()
                        .AddComponent<UpDownAnimation>();
        bob.randomDistance = true;
        bob.randomTime = true;
        // The values are drawn at start-up, so one frame is enough to see them.
        headless.Step();
        EXPECT_GE(bob.distance, 0.05f);
        EXPECT_LE(bob.distance, 0.15f);
        EXPECT_GE(bob.timeDo, 0.3f);
        EXPECT_LE(bob.timeDo, 0.7f);
    }
}

TEST_F(LoopingEffectsTest, ScalePulsePlaysOnTheFirstEnableOnlyAndStopRestoresTheScale)
{
    RectTransform& element = Element("Pulse", canvas.transform(), {0.f, 0.f}, {10.f, 10.f});
    auto& pulse = element.gameObject().AddComponent<ScaleAnim>();
    // The loop lasts 66 frames and is uneven: 42 down to 0.9, which leaves 24 for the way back.
    headless.Step(42);  // 0.7 s: the low point
    EXPECT_NEAR(element.localScale().x, 0.9f, 1e-3f);
    pulse.StopAnim();
    EXPECT_EQ(element.localScale(), Vector3(1.f));
    element.gameObject().SetActive(false);
    // Enabling again must not restart the pulse, which has already had its first enable.
    element.gameObject().SetActive(true);
    headless.Step(20);
    EXPECT_EQ(element.localScale(), Vector3(1.f));
    // An explicit call isn't bound by the first-enable rule.
    pulse.PlayAnim();
    headless.Step(20);
    EXPECT_LT(element.localScale().x, 0.99f);
}

TEST_F(LoopingEffectsTest, NeedleMultiplierFollowsTheQuaternionBands)
{
    RectTransform& element = Element("Needle", canvas.transform(), {0.f, 0.f}, {10.f, 100.f});
    auto& needle = element.gameObject().AddComponent<ClockWiseAnimation>();
    EXPECT_EQ(needle.GetMultiplyByAngle(), 2);  // starts at +89
    // The running swing would overwrite the rotations set by hand below.
    needle.StopClock();
    struct Band {
        float degrees;
        int result;
    };
    // z = sin(angle / 2): -73.74 is z = -0.6, -24.37 is -0.2111, -23.07 is -0.2, 52.77 is 0.4444.
    const Band bands[] = {{-89.f, 5},  {-74.f, 5}, {-73.5f, 4}, {-50.f, 4}, {-24.5f, 4}, {-24.f, 2},
                          {-23.2f, 2}, {-23.f, 3}, {0.f, 3},    {52.f, 3},  {53.f, 2},   {89.f, 2}};
    // The angles lie close to each edge. At -73.5 degrees z is -0.5986, just above -0.6, and the
    // result is 4; at -74 it is -0.6018 and the result is 5. The result 2 appears twice, in the
    // narrow band between -0.2111 and -0.2 and again above 0.4444.
    for (const Band& band : bands) {
        element.SetLocalRotation(Euler(0.f, 0.f, band.degrees));
        EXPECT_EQ(needle.GetMultiplyByAngle(), band.result) << band.degrees << " degrees";
    }
}

TEST_F(LoopingEffectsTest, NeedleRestartsFromTheTopOnEveryEnable)
{
    RectTransform& element = Element("Needle", canvas.transform(), {0.f, 0.f}, {10.f, 100.f});
    element.gameObject().AddComponent<ClockWiseAnimation>();
    // Half of the 60 frame loop, so the needle is at the far end of its swing.
    headless.Step(kSecond / 2);  // at -89
    EXPECT_EQ(element.gameObject().GetComponent<ClockWiseAnimation>()->GetMultiplyByAngle(), 5);
    element.gameObject().SetActive(false);
    element.gameObject().SetActive(true);
    // The angle is set during the enable itself: no frame has run since.
    EXPECT_NEAR(EulerAngles(element.localRotation()).z, 89.f, 1e-3f);
    // A second tween here would mean that two swings were fighting over the same rotation.
    EXPECT_EQ(DOTween::TotalActiveTweens(), 1);  // the old swing was killed
    // A quarter of the loop, where the needle passes upright. A z within 0.02 means within about
    // 2.3 degrees.
    headless.Step(kSecond / 4);
    EXPECT_NEAR(element.localRotation().z, 0.f, 0.02f);
}

TEST_F(LoopingEffectsTest, NotificationHopsAndStopPutsItBack)
{
    // Building it as an instance puts the badge at 300 before the component wakes, so the hop is
    // measured from there.
    RectTransform& element = Instance("Badge", [](GameObject& root) {
        static_cast<RectTransform&>(root.transform()).SetAnchoredPosition({0.f, 300.f});
        root.AddComponent<NotificationAnim>();
    });
    auto& badge = *element.gameObject().GetComponent<NotificationAnim>();
    // The squashed pose is there before any frame has run.
    EXPECT_EQ(element.localScale(), Vector3(2.f, 0.5f, 1.f));
    // Half a loop: 10 units up, with x back at its normal scale. The other half returns to the
    // squashed pose at 300.
    headless.Step(kSecond / 2);
    EXPECT_NEAR(element.localPosition().y, 310.f, 1e-2f);
    EXPECT_NEAR(element.localScale().x, 1.f, 1e-3f);
    headless.Step(kSecond / 2);
    EXPECT_NEAR(element.localPosition().y, 300.f, 1e-2f);
    EXPECT_NEAR(element.localScale().x, 2.f, 1e-3f);

    // Stops in the middle of a hop, where height and scale are both away from rest.
    headless.Step(10);
    badge.StopEffect();
    EXPECT_EQ(element.localScale(), Vector3(1.f));
    EXPECT_EQ(element.localPosition().y, 300.f);
    headless.Step(kSecond);
    EXPECT_EQ(element.localScale(), Vector3(1.f));
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(LoopingEffectsTest, SpriteFadeCountsItsLoopsAndStopsByItsId)
{
    GameObject& object = headless.Create("Glow");
    object.AddComponent<MeshRenderer>();
    auto& glow = object.AddComponent<FadingSpriteRenderer>();
    // Cleared before the first step, so start-up leaves the fade alone and alpha stays at 1.
    glow.isAutoPlay = false;
    headless.Step();
    EXPECT_EQ(glow.alpha(), 1.f);

    glow.PlayEffect(2);
    // The call itself drops alpha to the low end, and the first second then climbs to 1.
    EXPECT_EQ(glow.alpha(), 0.5f);
    headless.Step(kSecond);
    EXPECT_NEAR(glow.alpha(), 1.f, 1e-3f);
    EXPECT_TRUE(DOTween::IsTweening(glow.GetInstanceID()));
    // 242 frames since the call, two past the 240 of two loops. Each loop goes 0.5 to 1 and back,
    // so the fade ends at 0.5 and not at the original 1.
    headless.Step(3 * kSecond + 2);  // two loops of 2 s
    EXPECT_NEAR(glow.alpha(), 0.5f, 1e-3f);
    EXPECT_FALSE(DOTween::IsTweening(glow.GetInstanceID()));

    // In DOTween a loop count of -1 means endless, so only the stop below can end this fade.
    glow.PlayEffect(-1);
    headless.Step(kSecond / 2);
    glow.StopEffect();
    // Unlike a fade that runs out, a stop puts full alpha back, even half way through a climb.
    EXPECT_EQ(glow.alpha(), 1.f);
    EXPECT_FALSE(DOTween::IsTweening(glow.GetInstanceID()));
    headless.Step(kSecond);
    EXPECT_EQ(glow.alpha(), 1.f);
}
