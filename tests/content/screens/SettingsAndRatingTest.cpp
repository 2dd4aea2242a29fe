/*
 * Checks the settings screen and the rating pop-up by tapping them and reading back what is shown
 * and stored. The settings part compares each switch's label and sprite with the audio or data
 * state behind it, also after the screen has been closed and reopened. The rating part follows one
 * choice through its stages: the stars fill and the event is sent at the tap, while the store page
 * and the stored flag are checked once the pop-up has closed. The remaining rating tests cover a
 * second choice during closing and the ways to refuse.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/screens/MetaScreenFixture.h"
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"

namespace {

using tavrin::test::MetaScreenFixture;

const std::string kCard = "SettingGUI/Content/Card/";

class SettingsTest : public MetaScreenFixture {};

// One switch: its object under the card, the label text before On or OFF, and a reader for its
// state. The reader is a plain function pointer, which a lambda without captures converts to, so
// the fixture is passed in as an argument.
struct SwitchCase {
    const char* path;
    const char* prefix;
    // The stored state behind the switch.
    bool (*stored)(MetaScreenFixture&);
};

TEST_F(SettingsTest, EverySwitchShowsOnAtFirstAndFlipsItsOwnStoredStateLabelAndSprite)
{
    const SwitchCase cases[] = {
        {"SfxSwitch", "SFX: ", [](MetaScreenFixture& f) { return f.audio->IsSFXOn(); }},
        {"MusicSwitch", "Music: ", [](MetaScreenFixture& f) { return f.audio->IsMusicOn(); }},
        {"VibrateSwitch", "Vibrate: ", [](MetaScreenFixture& f) { return f.data->CanVibrate(); }},
    };
    Open(GUINamesTavrin::Setting);
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string path = kCard + c.path;
        EXPECT_EQ(TextOf(path), std::string(c.prefix) + "On");
        EXPECT_EQ(SpriteOf(path + "/Switch"), "UI/ToggleOn");
    }
    // A tap that also flipped a neighbour would be caught: if the SFX tap turned music off too,
    // the Music tap would turn it on again and the label would not read "Music: OFF".
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string path = kCard + c.path;
        Tap(path);
        EXPECT_EQ(TextOf(path), std::string(c.prefix) + "OFF");
        EXPECT_EQ(SpriteOf(path + "/Switch"), "UI/ToggleOff");
        EXPECT_FALSE(c.stored(*this));
    }
    // Each tap touched its own switch only: all three are off now, and a reopened screen reads them.
    screens->HideGUI(GUINamesTavrin::Setting);
    headless.StepSeconds(0.6);
    Open(GUINamesTavrin::Setting);
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(TextOf(kCard + c.path), std::string(c.prefix) + "OFF");
        Tap(kCard + c.path);
        EXPECT_EQ(TextOf(kCard + c.path), std::string(c.prefix) + "On");
        EXPECT_TRUE(c.stored(*this));
    }
    EXPECT_TRUE(headless.log().Contains("Vibrate setting"));
}

TEST_F(SettingsTest, RateOpensTheStorePageAndNothingElse)
{
    Open(GUINamesTavrin::Setting);
    Tap(kCard + "RateButton");
    EXPECT_EQ(engine::Application::lastOpenedURL(),
              "market://details?id=" + engine::Application::identifier());
    EXPECT_TRUE(events.empty());
    // HasKey also rules out a stored 0, which GetInt with a default of 0 could not tell from a
    // missing key.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("IsRatedKey"));
    EXPECT_TRUE(IsOpen(GUINamesTavrin::Setting));
}

class RatingTest : public MetaScreenFixture {
protected:
    void SetUp() override
    {
        // The last opened URL is held for the whole process, so it is overwritten before each
        // test; a page opened by an earlier test could otherwise be taken for this one's.
        engine::Application::OpenURL("");
        Open(GUINamesTavrin::Rate);
    }
    std::string Star(int n) { return "RateGUI/Card/Star" + std::to_string(n); }
    int FullStars()
    {
        int full = 0;
        for (int n = 1; n <= 5; ++n) full += SpriteOf(Star(n)) == "UI/Star";
        return full;
    }
};

// Stars 1 and 2 count as a refusal, 3 and 5 as a rating, so the line lies between 2 and 3.
struct StarCase {
    int star;  // 1 to 5
    bool rated;
};

class StarPathTest : public RatingTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarPathTest, FillsTheStarsThenClosesAsARatingOrARefusal)
{
    const StarCase c = GetParam();
    EXPECT_EQ(FullStars(), 0);
    Tap(Star(c.star));
    EXPECT_EQ(FullStars(), c.star);
    EXPECT_EQ(events, std::vector<std::string>{c.rated ? "kelvornrate_yes" : "kelvornrate_no"});
    // Half a second of pause, then half a second of shrinking: still there at 0.9 s.
    headless.StepSeconds(0.8);
    EXPECT_TRUE(IsOpen(GUINamesTavrin::Rate));
    EXPECT_EQ(engine::Application::lastOpenedURL(), "");
    headless.StepSeconds(0.3);
    EXPECT_FALSE(IsOpen(GUINamesTavrin::Rate));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsRatedKey", 0), c.rated ? 1 : 0);
    EXPECT_EQ(engine::Application::lastOpenedURL(),
              c.rated ? "market://details?id=" + engine::Application::identifier() : "");
}

INSTANTIATE_TEST_SUITE_P(Stars, StarPathTest,
                         ::testing::Values(StarCase{1, false}, StarCase{2, false}, StarCase{3, true},
                                           StarCase{5, true}),
                         [](const auto& info) { return "Star" + std::to_string(info.param.star); });

TEST_F(RatingTest, AChoiceWhileClosingChangesNothing)
{
    Tap(Star(2));
    // 0.2 s falls inside the pause, so the pop-up is still up for the next two taps. Five stars
    // alone would be a rating, so a tap that was still handled would show in the stars, the events
    // or the stored key.
    headless.StepSeconds(0.2);
    Tap(Star(5));
    Tap("RateGUI/Card/RefuseButton");
    EXPECT_EQ(FullStars(), 2);
    EXPECT_EQ(events, std::vector<std::string>{"kelvornrate_no"});
    headless.StepSeconds(1.0);
    EXPECT_FALSE(IsOpen(GUINamesTavrin::Rate));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("IsRatedKey"));
}

TEST_F(RatingTest, RefuseAndTheBackButtonCloseWithoutRating)
{
    Tap("RateGUI/Card/RefuseButton");
    EXPECT_EQ(events, std::vector<std::string>{"kelvornrate_no"});
    headless.StepSeconds(1.1);
    EXPECT_FALSE(IsOpen(GUINamesTavrin::Rate));

    // Cleared so that the comparison after Escape sees only the second refusal.
    events.clear();
    Open(GUINamesTavrin::Rate);
    EXPECT_EQ(FullStars(), 0) << "a reopened pop-up starts empty";
    PressKey(engine::KeyCode::Escape);
    EXPECT_EQ(events, std::vector<std::string>{"kelvornrate_no"});
    headless.StepSeconds(1.1);
    EXPECT_FALSE(IsOpen(GUINamesTavrin::Rate));
    EXPECT_EQ(engine::Application::lastOpenedURL(), "");
}

}  // namespace
