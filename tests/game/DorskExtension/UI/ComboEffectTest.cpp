/*
 * Shows a combo badge and follows it from the choice of picture to the moment it hides itself.
 * ShowCombo activates the badge, fills in sprite, colour and text from the count, then pops the
 * scale and waits on game time. The badge also hides itself when it first starts up, so most tests
 * step one frame before showing anything. Durations are counted in frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/UI/ComboEffect.h"
#include "tests/game/DorskExtension/UI/EffectFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ComboEffectTest : public tavrin::test::EffectFixture {
protected:
    // A badge with timeScale 0.1 s and timeShow 1 s: shown for 1.2 s of game time.
    ComboEffect& Badge(bool active = true)
    {
        RectTransform& root = Element("Combo", canvas.transform(), {0.f, 0.f}, {200.f, 100.f});
        // Deactivating the root before the component is added holds its start-up back until the
        // first show.
        if (!active) root.gameObject().SetActive(false);
        image = &Element("Icon", root, {0.f, 0.f}, {50.f, 50.f}).gameObject().AddComponent<Image>();
        text = &Element("Label", root, {0.f, 0.f}, {50.f, 50.f}).gameObject().AddComponent<Text>();
        auto& combo = root.gameObject().AddComponent<ComboEffect>();
        combo.comboImage = image;
        combo.comboText = text;
        combo.scale = 1.3f;
        combo.timeScale = 0.1f;
        combo.timeShow = 1.f;
        for (int i = 0; i < 5; ++i) {
            // The index is part of the sprite's name and the red of its colour, so a wrong pick
            // shows up in both checks.
            combo.comboSprites.push_back(Sprite{"combo" + std::to_string(i), {64.f, 64.f}});
            combo.comboColors.push_back(Color(0.1f * static_cast<float>(i), 0.f, 0.f, 1.f));
        }
        return combo;
    }

    Image* image = nullptr;
    Text* text = nullptr;
};

}  // namespace

TEST_F(ComboEffectTest, CountPicksSpriteColourAndText)
{
    ComboEffect& combo = Badge();
    headless.Step();
    EXPECT_FALSE(combo.gameObject().activeSelf());  // hidden when first enabled

    // The counts sit on both sides of each threshold: 50, 100, 150 and 300. Anything from 300 up
    // keeps the last index, however large.
    const struct {
        int count;
        int index;
    } cases[] = {{0, 0},   {49, 0},  {50, 1},  {99, 1},  {100, 2},
                 {149, 2}, {150, 3}, {299, 3}, {300, 4}, {100000, 4}};
    for (const auto& c : cases) {
        combo.ShowCombo(c.count);
        EXPECT_TRUE(combo.gameObject().activeSelf());
        EXPECT_EQ(image->sprite().name, "combo" + std::to_string(c.index)) << c.count;
        EXPECT_EQ(text->color(), combo.comboColors[static_cast<size_t>(c.index)]) << c.count;
        EXPECT_EQ(text->text(), "x" + std::to_string(c.count));
    }
}

TEST_F(ComboEffectTest, PopsThenHidesAfterItsShowTime)
{
    ComboEffect& combo = Badge();
    headless.Step();
    combo.ShowCombo(7);
    // The peak lasts only a moment, so the largest scale is gathered frame by frame instead of
    // being read at one fixed frame.
    float biggest = 0.f;
    for (int i = 0; i < 12; ++i) {  // 0.1 s up, 0.1 s down
        headless.Step();
        biggest = std::max(biggest, combo.transform().localScale().x);
    }
    EXPECT_NEAR(biggest, 1.3f, 0.01f);
    EXPECT_NEAR(combo.transform().localScale().x, 1.f, 0.01f);
    // 12 frames have run, and 54 more make 66, or 1.1 s. The 12 after that reach 1.3 s, past the
    // 1.2 s show.
    headless.Step(kSecond - 6);  // 1.1 s
    EXPECT_TRUE(combo.gameObject().activeSelf());
    headless.Step(12);
    EXPECT_FALSE(combo.gameObject().activeSelf());
}

TEST_F(ComboEffectTest, ANewComboStopsTheRunningShow)
{
    ComboEffect& combo = Badge();
    headless.Step();
    combo.ShowCombo(3);
    headless.Step(kSecond);
    combo.ShowCombo(4);
    // The new show starts from scale 1 whatever the old pop had reached.
    EXPECT_EQ(combo.transform().localScale(), Vector3(1.f));
    // 90 frames after the first show, which would have hidden the badge at 72, but only 30 into
    // the second.
    headless.Step(kSecond / 2);  // past the first show's end
    EXPECT_TRUE(combo.gameObject().activeSelf());
    EXPECT_EQ(text->text(), "x4");
    headless.Step(kSecond);
    EXPECT_FALSE(combo.gameObject().activeSelf());
}

TEST_F(ComboEffectTest, WaitsOnGameTime)
{
    ComboEffect& combo = Badge();
    headless.Step();
    Pause();
    combo.ShowCombo(60);
    // Three seconds of frames add no game time. The scale still holds its peak, so the shrink
    // waits on game time too.
    headless.Step(3 * kSecond);
    EXPECT_TRUE(combo.gameObject().activeSelf());
    EXPECT_NEAR(combo.transform().localScale().x, 1.3f, 1e-3f);  // the pop itself is unscaled
}

TEST_F(ComboEffectTest, FirstShowOfABadgeNeverEnabledIsNotSwallowed)
{
    ComboEffect& combo = Badge(false);
    // The first activation brings the start-up with it, and its hiding must not undo the show that
    // caused it.
    combo.ShowCombo(12);
    headless.Step(2);  // its start-up runs now
    EXPECT_TRUE(combo.gameObject().activeSelf());
    // 74 frames since the show, or 1.23 s, just past its 1.2 s.
    headless.Step(kSecond + 12);
    EXPECT_FALSE(combo.gameObject().activeSelf());
}
