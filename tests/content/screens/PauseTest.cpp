/*
 * Drives the pause screen through its button, the back key and its home button, and checks that
 * the match below really stands still, resumes or is left. Standing still is judged by the timer
 * text and a bot's position, compared before and after some seconds of frames. Further tests cover
 * moments when back must do nothing: during the start count, in a tutorial and under an
 * advertisement. Matches are stepped 5.5 s or more before a pause is expected, because the pause
 * button shows after the start count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "tests/content/screens/HudFixture.h"

using tavrin::test::TestLevel;

namespace {

class PauseTest : public tavrin::test::HudFixture {
protected:
    // The key is down for a single frame, and the wait lets a screen finish sliding in or out.
    void Back()
    {
        engine::Input::PressKey(engine::KeyCode::Escape);
        headless.Step();
        engine::Input::ReleaseKey(engine::KeyCode::Escape);
        headless.StepSeconds(0.6);
    }
    // Gives the first hider that is not the player, or the zero vector when there is none. Two
    // zero vectors would compare equal, so a level used with it needs a hider bot.
    engine::Vector3 BotAt() const
    {
        for (CharacterTavrin* hider : roster().ActivingHiders())
            if (hider != &player()) return hider->transform().position();
        return {};
    }
};

TEST_F(PauseTest, PauseFreezesTheMatchAndHomeLeavesItSilentlyForTheNextMatch)
{
    Boot({TestLevel{.hiders = 2, .timeSeeker = 60}});
    StartAs(Team::Seeker);
    headless.StepSeconds(5.5);
    ASSERT_TRUE(Shown("GamePlayGUI/PauseButton"));
    TapOn("GamePlayGUI/PauseButton");
    headless.StepSeconds(0.6);
    ASSERT_TRUE(IsOpen("PauseGUI"));
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_FALSE(adNetwork().overlay().isBannerShowing()) << "no banner during play";
    const std::string held = TextOf("GamePlayGUI/Timer");
    const engine::Vector3 bot = BotAt();
    // Frames keep running while the time scale is 0, so anything that ignores the scale would move
    // on here.
    headless.StepSeconds(5.0);
    EXPECT_EQ(TextOf("GamePlayGUI/Timer"), held);
    EXPECT_EQ(BotAt(), bot) << "the hiders stand still";

    // Back resumes, and pauses again.
    Back();
    EXPECT_FALSE(IsOpen("PauseGUI"));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    headless.StepSeconds(2.0);
    EXPECT_NE(TextOf("GamePlayGUI/Timer"), held);
    EXPECT_NE(BotAt(), bot);
    Back();
    ASSERT_TRUE(IsOpen("PauseGUI"));

    std::vector<bool> scans;
    // Added just before leaving, so that it records what the quit itself sends.
    GamePlayControllerTavrin::TurnOnOffScan.Add(this, [&](bool on) { scans.push_back(on); });
    TapOn("PauseGUI/Content/Card/HomeButton");
    // An interstitial may come first; it is watched to its end.
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("HomeGUI"); }, 60 * 8));
    GamePlayControllerTavrin::TurnOnOffScan.RemoveAll(this);
    EXPECT_FALSE(match()->IsPlaying());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(IsOpen("PauseGUI"));
    EXPECT_FALSE(IsOpen("GamePlayGUI"));
    // Leaving switches the scan off once, even though it was never on.
    EXPECT_EQ(scans, std::vector<bool>{false});
    EXPECT_TRUE(adNetwork().overlay().isBannerShowing()) << "home has its banner again";
    // As long as the whole timer of the left match, so a count that survived the quit would have
    // run out and opened an end screen.
    headless.StepSeconds(60.0);  // past the left match's timer
    EXPECT_FALSE(IsOpen("WinGUI"));
    EXPECT_FALSE(IsOpen("LoseGUI"));
    EXPECT_FALSE(headless.log().Contains("_passed"));
    EXPECT_FALSE(headless.log().Contains("_failed"));
    // A match that was left is neither won nor lost, so the level stays the same.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CURRENT_LEVEL", -1), 0);

    // The reloaded level plays a whole new match.
    StartAs(Team::Seeker);
    EXPECT_EQ(TextOf("GamePlayGUI/Timer"), "01:00");
    headless.StepSeconds(6.0);
    EXPECT_EQ(TextOf("GamePlayGUI/Timer"), "00:54");
    EXPECT_TRUE(match()->IsPlaying());
}

// The pause opened in the very frame the timer ran out holds the ended match's end screen back; its
// home must drop that screen, or it opens later over whatever the player went on to.
TEST_F(PauseTest, HomeFromAPauseThatCaughtTheEndDropsTheEndScreen)
{
    Boot({TestLevel{.hiders = 2, .timeSeeker = 6}});
    StartAs(Team::Seeker);
    // The condition is checked as the frames go by, so the wait stops as soon as the match has
    // ended, before its end screen has opened.
    ASSERT_TRUE(headless.StepUntil([&] { return !match()->IsPlaying(); }, 60 * 12));
    // Opened by a direct call, since a tap would take frames of its own and miss this moment.
    DorskExtension::GUI::GUIController::Ins()->ShowGUI("PauseGUI");
    headless.StepSeconds(0.6);
    ASSERT_TRUE(IsOpen("PauseGUI"));
    TapOn("PauseGUI/Content/Card/HomeButton");
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("HomeGUI"); }, 60 * 8));
    ChooseRole(Team::Seeker);
    // No longer than the new match's own six-second timer, so a lose screen found here belongs to
    // the match that was left.
    headless.StepSeconds(6.0);
    EXPECT_FALSE(IsOpen("LoseGUI")) << "the left match's end screen opened over the next one";
}

// The back key does what the pause button does, and only where the screen shows that button.
TEST_F(PauseTest, BackPausesOnlyOnceThePauseButtonShows)
{
    Boot({TestLevel{.hiders = 2, .timeSeeker = 60}});
    StartAs(Team::Seeker);
    headless.StepSeconds(1.0);
    ASSERT_FALSE(Shown("GamePlayGUI/PauseButton")) << "the start count is running";
    Back();
    EXPECT_FALSE(IsOpen("PauseGUI")) << "back during the start count";
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // With the 1.6 s already stepped this is past the five-second count.
    headless.StepSeconds(5.0);
    ASSERT_TRUE(Shown("GamePlayGUI/PauseButton"));
    Back();
    EXPECT_TRUE(IsOpen("PauseGUI"));
}

TEST_F(PauseTest, BackInATutorialWhichHasNoPauseLeavesItPlaying)
{
    PlayHiderTutorial();
    // In an ordinary match the pause button would be showing by now, so its absence is the
    // tutorial's doing.
    headless.StepSeconds(6.0);
    ASSERT_FALSE(Shown("GamePlayGUI/PauseButton"));
    Back();
    EXPECT_FALSE(IsOpen("PauseGUI"));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(match()->IsPlaying());
}

// An advertisement covers every screen: the back button must not reach the match below it.
TEST_F(PauseTest, BackDuringAnAdvertisementLeavesTheMatchBelowAlone)
{
    Boot({TestLevel{.hiders = 2, .timeSeeker = 120}});
    StartAs(Team::Seeker);
    // Past the start count back would normally pause, so that the advertisement is the one thing
    // that can stop it below.
    headless.StepSeconds(5.5);
    TapOn("GamePlayGUI/ItemGroup/ScanButton");
    headless.StepSeconds(1.0);
    ASSERT_TRUE(engine::Application::isPaused()) << "the scan's advertisement is on screen";
    Back();
    EXPECT_FALSE(IsOpen("PauseGUI"));
    WatchAd();
    ASSERT_FALSE(engine::Application::isPaused());
    EXPECT_TRUE(match()->IsPlaying());
    // The same key now works, which shows that the first press was held off by the advertisement
    // and not by the state of the match.
    Back();
    EXPECT_TRUE(IsOpen("PauseGUI")) << "once it is gone back pauses again";
}

}  // namespace
