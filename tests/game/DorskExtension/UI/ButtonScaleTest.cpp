/*
 * Presses and releases a scaled button through the UI fixture's pointer and checks its scale, its
 * pressed flag, its click and its sound. The sound is seen indirectly: a playing clip takes one
 * player out of the audio manager's idle count. Only tests that call Audio() have a manager, so
 * the others also run the press without one. Further cases cover blocked input, the per-frame
 * easing towards 0.9 and a button hidden while held.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/DorskExtension/UI/ButtonScale.h"
#include "game/Scripts/Services/AudioManager.h"
#include "tests/game/DorskExtension/UI/EffectFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ButtonScaleTest : public tavrin::test::EffectFixture {
protected:
    ButtonScaleTest()
    {
        RectTransform& rect = Panel("Play", canvas.transform(), {0.f, 0.f}, {300.f, 120.f});
        button = &rect.gameObject().AddComponent<Button>();
        // The counter shows that the button's own click still gets through beside the scaling.
        button->onClick.Add([this] { ++clicks; });
        scale = &rect.gameObject().AddComponent<ButtonScale>();
    }

    // An audio manager with two idle players and a click clip.
    AudioManager& Audio()
    {
        GameObject& root = headless.Create("AudioManager");
        // The root stays inactive while its fields are filled, so the manager's start-up finds the
        // mixer, prefab and clip already set when the root is activated below.
        root.SetActive(false);
        auto& manager = root.AddComponent<AudioManager>();
        manager.mainMixer = AudioMixer::CreateDefault();
        manager.defaultAudioItemAmout = 2;
        manager.audioItemPrefab = MakePrefab("AudioItem", [](GameObject& item) {
            item.AddComponent<AudioSource>();
            item.AddComponent<AudioItem>();
        });
        manager.buttonClickAudio = AudioClip::Create("click", std::vector<float>(300, 0.f), 1000);
        root.SetActive(true);
        return manager;
    }

    float Scale() const { return scale->transform().localScale().x; }

    Button* button = nullptr;
    ButtonScale* scale = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(ButtonScaleTest, PressShrinksWithinAFewFramesAndReleaseRestores)
{
    AudioManager& audio = Audio();
    // The baseline is read after the manager has started, so a press that plays the click shows as
    // exactly one player fewer.
    const size_t idle = audio.IdlePlayerCount();
    Press(Center());
    EXPECT_TRUE(scale->isPressed);
    EXPECT_EQ(audio.IdlePlayerCount(), idle - 1);  // the click is playing
    headless.Step(8);
    EXPECT_NEAR(Scale(), 0.9f, 1e-3f);
    Release(Center());
    EXPECT_FALSE(scale->isPressed);
    EXPECT_EQ(clicks, 1);  // the button itself still clicks
    headless.Step(8);
    EXPECT_NEAR(Scale(), 1.f, 1e-3f);
}

TEST_F(ButtonScaleTest, NonInteractableButtonNeitherShrinksNorClicks)
{
    AudioManager& audio = Audio();
    const size_t idle = audio.IdlePlayerCount();
    // Only the button is switched off here. The press must be refused before the flag, the scale
    // or the sound changes.
    button->SetInteractable(false);
    Press(Center());
    headless.Step(5);
    EXPECT_FALSE(scale->isPressed);
    EXPECT_EQ(Scale(), 1.f);
    EXPECT_EQ(audio.IdlePlayerCount(), idle);
    Release(Center());
    EXPECT_EQ(clicks, 0);
}

// A screen that is closing turns its group non-interactable: no press may act there, whether the
// scaled element is a button or a bare picture.
TEST_F(ButtonScaleTest, NonInteractableGroupTakesNoPress)
{
    AudioManager& audio = Audio();
    const size_t idle = audio.IdlePlayerCount();
    // This card has no Button, so nothing but the group can refuse its press. At 400 units from
    // the first panel, and both 120 high, the two don't overlap.
    RectTransform& card = Panel("Card", canvas.transform(), {0.f, 400.f}, {300.f, 120.f});
    auto& bare = card.gameObject().AddComponent<ButtonScale>();
    // The group sits on the canvas, above both elements, so one switch covers them both.
    canvas.gameObject().AddComponent<CanvasGroup>().SetInteractable(false);

    for (auto [press, pressed] : {std::pair{Center(), scale}, std::pair{Center({0.f, 400.f}), &bare}}) {
        Press(press);
        headless.Step(5);
        EXPECT_FALSE(pressed->isPressed) << pressed->gameObject().name();
        EXPECT_EQ(pressed->transform().localScale().x, 1.f) << pressed->gameObject().name();
        // Each press is released before the next one, so the second element starts with a free
        // pointer.
        Release(press);
    }
    EXPECT_EQ(audio.IdlePlayerCount(), idle);
    EXPECT_EQ(clicks, 0);

    // Without a group in the way the bare picture shrinks as a button does.
    canvas.gameObject().GetComponent<CanvasGroup>()->SetInteractable(true);
    Press(Center({0.f, 400.f}));
    EXPECT_TRUE(bare.isPressed);
}

TEST_F(ButtonScaleTest, WorksWithoutAnAudioManager)
{
    // The test means nothing if a manager is present, so this is checked before the press.
    ASSERT_EQ(AudioManager::Ins(), nullptr);
    Press(Center());
    EXPECT_TRUE(scale->isPressed);
    EXPECT_TRUE(headless.log().errors().empty());
}

TEST_F(ButtonScaleTest, LerpTakesAFixedFractionPerFrameWhateverTheFrameTime)
{
    // Pressed, the scale heads for 0.9 and covers the clamped zoomSpeed share of the remaining gap
    // each frame. At 0.5 it goes from 1 to 0.95, then covers half of the last 0.05 and reaches
    // 0.925.
    const struct {
        float zoomSpeed;
        double frame;
        float afterOne;
        float afterTwo;
    } cases[] = {
        {0.5f, 1.0 / 60.0, 0.95f, 0.925f},  // half of what is left, per frame
        {0.5f, 0.25, 0.95f, 0.925f},        // a long frame takes the same step
        {2.f, 1.0 / 60.0, 0.9f, 0.9f},      // clamped to 1: there at once
        {-1.f, 1.0 / 60.0, 1.f, 1.f},       // clamped to 0: never moves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoomSpeed);
        // Each case has to start from 1, as the one before leaves its own scale behind.
        scale->transform().SetLocalScale(Vector3(1.f));
        scale->zoomSpeed = c.zoomSpeed;
        // Setting the flag directly leaves the pointer and the sound out, so the easing is
        // measured alone.
        scale->isPressed = true;
        headless.Step(1, c.frame);
        EXPECT_NEAR(Scale(), c.afterOne, 1e-5f);
        headless.Step(1, c.frame);
        EXPECT_NEAR(Scale(), c.afterTwo, 1e-5f);
        // The easing must act on z as well as x, or the element would lose its uniform scale.
        EXPECT_EQ(scale->transform().localScale().z, scale->transform().localScale().x);
    }
}

TEST_F(ButtonScaleTest, HidingAHeldButtonLetsGoOfIt)
{
    Press(Center());
    headless.Step(8);
    // No release follows the press, so hiding is the only thing that can clear it. If the flag
    // survived, the button would come back still held and stay near 0.9.
    scale->gameObject().SetActive(false);
    scale->gameObject().SetActive(true);
    headless.Step(10);
    EXPECT_NEAR(Scale(), 1.f, 1e-3f);
}
