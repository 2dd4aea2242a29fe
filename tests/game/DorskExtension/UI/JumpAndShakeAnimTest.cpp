/*
 * Follows an icon that stretches, jumps, shakes, drops, squashes and rests in a loop, and checks
 * each part at its time on the headless clock. The routine runs on a shared host object, not on
 * the icon, so it goes on while the icon is inactive. Stopping, replaying or destroying the icon
 * therefore has to end work that lives elsewhere. Tweens are found by the icon's instance id and
 * routines by the world's count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/DOTween.h"
#include "game/DorskExtension/Common/DorskExtensionsManager.h"
#include "game/DorskExtension/UI/JumpAndShakeAnim.h"
#include "tests/game/DorskExtension/UI/EffectFixture.h"

using namespace engine;
using namespace engine::ui;
using DorskExtension::UI::JumpAndShakeAnim;

namespace {

// One loop with the defaults: 0.2 stretch, 0.2 jump, 0.7 shake, 0.1 drop, 0.2 squash, 2 s rest.
constexpr double kLoop = 3.4;

class JumpAndShakeAnimTest : public tavrin::test::EffectFixture {
protected:
    // Instance sets the height of 100 before the component wakes, so the effect takes that as its
    // resting position.
    JumpAndShakeAnim& Icon()
    {
        RectTransform& rect = Instance("Icon", [](GameObject& root) {
            static_cast<RectTransform&>(root.transform()).SetAnchoredPosition({0.f, 100.f});
            root.AddComponent<JumpAndShakeAnim>();
        });
        return *rect.gameObject().GetComponent<JumpAndShakeAnim>();
    }
    static float Z(const JumpAndShakeAnim& anim)
    {
        float z = EulerAngles(anim.transform().localRotation()).z;
        // Brings 0 to 360 into -180 to 180, so a swing to the other side reads as -15 and not 345.
        return z > 180.f ? z - 360.f : z;
    }
};

}  // namespace

TEST_F(JumpAndShakeAnimTest, RunsOnTheSharedHostWhilePausedAndInactive)
{
    const double start = headless.clock().Now();
    JumpAndShakeAnim& anim = Icon();
    ASSERT_TRUE(anim.isPlaying());
    auto* rect = static_cast<RectTransform*>(&anim.transform());
    Pause();
    // Both conditions hold for the whole test: stopped game time and an inactive icon must not
    // hold the loop up.
    anim.gameObject().SetActive(false);

    headless.StepSeconds(0.2);
    EXPECT_EQ(rect->pivot(), Vector2(0.5f, 0.2f));
    EXPECT_GT(anim.transform().localScale().x, 1.8f);  // stretched towards (2, 0.5)
    // 0.42 s in all, just after the stretch and the jump, which take 0.2 s each. The pivot is back
    // at the centre for the shake.
    headless.StepSeconds(0.22);
    EXPECT_NEAR(anim.transform().localPosition().y, 115.f, 0.5f);  // jumped moveDistance up
    EXPECT_NEAR(anim.transform().localScale().x, 1.f, 0.05f);
    EXPECT_EQ(rect->pivot(), Vector2(0.5f, 0.5f));

    float widest = 0.f;
    for (int i = 0; i < 42; ++i) {  // the 0.7 s shake
        headless.Step();
        // A swing touches its full angle only briefly, so the widest angle is kept over all the
        // frames.
        widest = std::max(widest, std::abs(Z(anim)));
    }
    EXPECT_NEAR(widest, 15.f, 0.5f);

    // 1.47 s in all: the drop ends at 1.2 s and the squash at 1.4 s, so the icon is resting.
    headless.StepSeconds(0.35);
    EXPECT_NEAR(anim.transform().localPosition().y, 100.f, 0.5f);  // dropped back
    EXPECT_NEAR(Z(anim), 0.f, 0.5f);

    // After the rest the loop begins again with the stretch.
    ASSERT_TRUE(headless.StepUntil([&] { return anim.transform().localScale().x > 1.5f; }, 400));
    // Accepts 3.4 to 3.6 s, since the scale passes 1.5 only some way into the new stretch.
    EXPECT_NEAR(headless.clock().Now() - start, kLoop + 0.1, 0.1);
    EXPECT_EQ(rect->pivot(), Vector2(0.5f, 0.2f));
}

TEST_F(JumpAndShakeAnimTest, StopKillsItsTweensAndRestoresScaleAndPosition)
{
    JumpAndShakeAnim& anim = Icon();
    // In the middle of the jump, so both the scale and the height are away from rest and have to
    // be put back.
    headless.StepSeconds(0.3);
    ASSERT_TRUE(DOTween::IsTweening(anim.GetInstanceID()));
    anim.StopEffect();
    EXPECT_FALSE(DOTween::IsTweening(anim.GetInstanceID()));
    EXPECT_EQ(anim.transform().localScale(), Vector3(1.f));
    EXPECT_EQ(anim.transform().localPosition().y, 100.f);
    // A full loop later nothing has moved, so the routine has ended along with its tweens.
    headless.StepSeconds(kLoop);
    EXPECT_EQ(anim.transform().localScale(), Vector3(1.f));
    EXPECT_EQ(anim.transform().localPosition().y, 100.f);
    EXPECT_FALSE(anim.isPlaying());

    anim.PlayEffect();
    headless.StepSeconds(0.15);
    EXPECT_GT(anim.transform().localScale().x, 1.5f);
}

TEST_F(JumpAndShakeAnimTest, PlayingAgainRestartsFromTheFirstStep)
{
    JumpAndShakeAnim& anim = Icon();
    headless.StepSeconds(0.5);  // shaking, up high
    anim.PlayEffect();
    // The old tweens are gone at once, and the first new one isn't created until a later frame.
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    headless.StepSeconds(0.15);
    EXPECT_GT(anim.transform().localScale().x, 1.5f);
}

TEST_F(JumpAndShakeAnimTest, DestroyingTheIconEndsItsRoutineOnTheHost)
{
    JumpAndShakeAnim& anim = Icon();
    headless.StepSeconds(0.5);
    // Counted while the effect runs, so exactly one routine fewer is expected later, whatever else
    // the world is running.
    const size_t withEffect = headless.world().routineCount();
    Object::Destroy(&anim.gameObject());
    headless.StepSeconds(kLoop);
    EXPECT_EQ(headless.world().routineCount(), withEffect - 1);
    // The routine must notice that its icon is gone, not fail on it.
    EXPECT_TRUE(headless.log().errors().empty());
}

TEST_F(JumpAndShakeAnimTest, EverySwingOfTheShakeReachesItsFullAngle)
{
    // Each swing starts after an end-of-frame wait or right after the previous one's wait; the swing
    // must be at its end when that wait is over, or the shake never reaches its angle.
    JumpAndShakeAnim& anim = Icon();
    headless.StepSeconds(0.41);  // stretched and jumped; the shake is about to start
    std::vector<float> turns;    // the angle at each change of direction
    float previous = Z(anim);
    float direction = 0.f;
    for (int i = 0; i < 60; ++i) {
        headless.Step();
        const float z = Z(anim);
        // Changes below 0.001 count as no movement, so a still frame neither ends a swing nor
        // starts one.
        const float now = z > previous + 1e-3f ? 1.f : (z < previous - 1e-3f ? -1.f : 0.f);
        // The angle before the turn is the extreme. For -14, -15, -13 the direction flips on the
        // last value and -15 is stored.
        if (now != 0.f && direction != 0.f && now != direction) turns.push_back(previous);
        if (now != 0.f) direction = now;
        previous = z;
    }
    ASSERT_GE(turns.size(), 7u);  // -15, +15, -15, +15, -15, +15, -15, then back to 0
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(turns[i], i % 2 ? 15.f : -15.f, 0.01f);
    }
    EXPECT_NEAR(Z(anim), 0.f, 0.01f);
}
