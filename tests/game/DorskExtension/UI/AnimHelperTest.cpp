/*
 * Fades a small UI tree and checks which alphas move and which stay put. The fixture hangs an icon
 * and a badge under one panel, and one more object under the icon, so one fade can be watched at
 * three depths. Tests start a fade, step the headless clock by frames (60 to a second) and read
 * the colours back.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/UI/AnimHelper.h"
#include "tests/game/DorskExtension/UI/EffectFixture.h"

using namespace engine;
using namespace engine::ui;
using DorskExtension::UI::Animation::AnimHelper;

namespace {

class AnimHelperTest : public tavrin::test::EffectFixture {
protected:
    AnimHelperTest()
    {
        // The panel carries all three kinds of graphic, so one fade shows that each follows. The
        // badge's 0.8 is neither the default 1 nor a fade end, so a write to it would show.
        panel.AddComponent<Text>();
        panel.AddComponent<Outline>();
        panel.AddComponent<Image>();
        sibling.AddComponent<Image>();
        untouched.AddComponent<Image>().SetAlpha(0.8f);
        grandchild.AddComponent<Image>();
    }
    GameObject& Make(const std::string& name, Transform& parent)
    {
        return Element(name, parent, {0.f, 0.f}, {10.f, 10.f}).gameObject();
    }
    static float Alpha(GameObject& o) { return o.GetComponent<Image>()->color().a; }

    // Declaration order matters: each initialiser uses the transform of an object declared above
    // it.
    GameObject& panel = Make("Panel", canvas.transform());
    GameObject& sibling = Make("Icon", panel.transform());
    GameObject& untouched = Make("Badge_non_fade", panel.transform());
    GameObject& grandchild = Make("Deep", sibling.transform());
};

}  // namespace

TEST_F(AnimHelperTest, FadesTheObjectAndItsChildrenButNotNonFadeOnesNorGrandchildren)
{
    AnimHelper::FadeAll(panel, 1.f, 0.f, 1.f);
    headless.Step(kSecond / 2);
    EXPECT_NEAR(panel.GetComponent<Text>()->color().a, 0.5f, 1e-3f);
    EXPECT_NEAR(panel.GetComponent<Outline>()->effectColor().a, 0.5f, 1e-3f);
    EXPECT_NEAR(Alpha(panel), 0.5f, 1e-3f);
    EXPECT_NEAR(Alpha(sibling), 0.5f, 1e-3f);
    EXPECT_EQ(Alpha(untouched), 0.8f);
    EXPECT_EQ(Alpha(grandchild), 1.f);
    // One frame beyond the 1 s duration, so the end value can be compared exactly.
    headless.Step(kSecond / 2 + 1);
    EXPECT_EQ(Alpha(panel), 0.f);
    EXPECT_EQ(Alpha(untouched), 0.8f);
}

TEST_F(AnimHelperTest, FadesRunOnGameTime)
{
    Pause();
    AnimHelper::FadeAll(panel, 0.f, 1.f, 0.5f);
    // The start value is written by the call itself: the image was at 1 and no frame has run.
    EXPECT_EQ(Alpha(panel), 0.f);
    headless.Step(kSecond);
    EXPECT_EQ(Alpha(panel), 0.f);
    Time::SetTimeScale(1.f);
    headless.Step(kSecond);
    EXPECT_EQ(Alpha(panel), 1.f);
}

TEST_F(AnimHelperTest, FadeAllReplacesTheRunningFadeOfTheObject)
{
    AnimHelper::FadeAll(panel, 1.f, 0.f, 2.f);
    headless.Step(kSecond / 2);
    AnimHelper::FadeAll(panel, 1.f, 0.5f, 0.5f);
    headless.Step(kSecond * 2);
    // The 2 s fade would have gone on to 0 after the short one ended.
    EXPECT_NEAR(Alpha(panel), 0.5f, 1e-4f);
    EXPECT_NEAR(panel.GetComponent<Text>()->color().a, 0.5f, 1e-4f);
    EXPECT_NEAR(panel.GetComponent<Outline>()->effectColor().a, 0.5f, 1e-4f);
}

TEST_F(AnimHelperTest, NonFadeObjectItselfIsLeftAlone)
{
    // The 0.1 s fade takes 6 frames, so the 10 stepped below go past its end.
    AnimHelper::Fade(untouched, 0.f, 0.f, 0.1f);
    headless.Step(10);
    EXPECT_EQ(Alpha(untouched), 0.8f);
}
