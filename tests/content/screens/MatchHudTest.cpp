/*
 * Plays short matches in a headless world and reads the match screen as a player would, by what is
 * shown and what the texts say. A test boots one or two levels with chosen team sizes and times,
 * starts as a hider or a seeker, then steps simulated seconds to reach a count, a skill's end or a
 * revival. Sampling times are chosen to fall between two changes, or just past one. Tests that
 * listen to the static match events remove their listener before they end, since it refers to
 * local variables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Characters/PlayerTavrin.h"
#include "game/Scripts/Combat/CollectableWeaponTavrin.h"
#include "game/Scripts/Combat/SkillCallerTavrin.h"
#include "game/Scripts/Combat/Timer.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/ListWeaponDataTavrin.h"
#include "game/Scripts/GUI/GameStatusBarTavrin.h"
#include "game/Scripts/Match/ConstantsTavrin.h"
#include "tests/content/screens/HudFixture.h"

using namespace engine;
using tavrin::test::TestLevel;

namespace {

class MatchHudTest : public tavrin::test::HudFixture {
protected:
    // The player is left out because it is in the same roster when it plays as a seeker.
    std::vector<CharacterTavrin*> SeekerBots() const
    {
        std::vector<CharacterTavrin*> bots;
        for (CharacterTavrin* seeker : roster().ActivingSeekers())
            if (seeker != &player()) bots.push_back(seeker);
        return bots;
    }
    // A weapon lying just to the player's right; walking into it arms a hider.
    void WalkIntoWeapon(const std::string& displayName)
    {
        std::shared_ptr<WeaponDataTavrin> weapon;
        for (const auto& record : DataManagerTavrin::Ins()->listWeaponData->listWeapon)
            if (record->DisplayName == displayName) weapon = record;
        ASSERT_NE(weapon, nullptr) << displayName;
        auto* pickUp = DorskExtension::Common::PoolObjects::Ins()->SpawnObject<CollectableWeaponTavrin>(
            weapon->ItemPrefab,
            player().transform().position() + player().transform().right() * 2.5f + Vector3(0.f, 1.f, 0.f),
            nullptr);
        ASSERT_NE(pickUp, nullptr);
        // The pickup has to know its weapon before the player reaches it.
        pickUp->SetWeapon(weapon);
        Stick({1.f, 0.f});
        headless.StepSeconds(0.5);
        // The stick is let go, so that the player does not walk on through the rest of the test.
        Stick({0.f, 0.f});
    }
};

TEST_F(MatchHudTest, TheStatusBarCountsBothTeamsAndASeekersDeathTakesItsFaceAndMovesTheBar)
{
    Boot({TestLevel{.seekers = 2, .hiders = 3, .timeHider = 120}});
    StartAs(Team::Hider);
    const GameStatusBarTavrin& bar = *hud().statusBar;
    // The level's three hiders are bots; the player makes the fourth.
    EXPECT_EQ(bar.NumOfHider(), 4);
    EXPECT_EQ(bar.NumOfSeeker(), 2);
    EXPECT_EQ(bar.numOfHiderText->text(), "4");
    EXPECT_EQ(bar.numOfSeekerText->text(), "2");
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(Shown("GamePlayGUI/SeekerAvatars/Slot" + std::to_string(slot)), slot < 2) << slot;
    const float fill = FillOf("GamePlayGUI/StatusBar/Track/Fill");
    EXPECT_GT(fill, 2.f / 3.f);
    // The bar shows the hiders' share of everyone, with 0.0001 added to their number: 4.0001 / 6 =
    // 0.66668, just above two thirds.
    EXPECT_NEAR(fill, 4.0001f / 6.f, 1e-5f);

    CharacterTavrin* caught = SeekerBots().at(1);
    // The face is found by the seeker's own index, not by its place in the roster.
    const int slot = caught->CreateIndex();
    caught->BeAttacked(&player(), AttackType::Kill);
    headless.StepSeconds(0.1);
    EXPECT_FALSE(Shown("GamePlayGUI/SeekerAvatars/Slot" + std::to_string(slot)));
    EXPECT_EQ(bar.numOfSeekerText->text(), "1");
    // Halfway through the move the fill must have left 0.667 and not yet reached 0.8, which tells
    // a gradual move from a jump.
    const float midway = FillOf("GamePlayGUI/StatusBar/Track/Fill");
    EXPECT_GT(midway, fill + 0.01f) << "the bar moves over 0.2 s";
    EXPECT_LT(midway, 0.79f);
    // Together with the 0.1 s above this makes 0.25 s, past the end of the move. One seeker is
    // left, so the total is now 5.
    headless.StepSeconds(0.15);
    EXPECT_NEAR(FillOf("GamePlayGUI/StatusBar/Track/Fill"), 4.0001f / 5.f, 1e-4f);
}

TEST_F(MatchHudTest, PlayStartsWithAFiveSecondCountAndThePauseButtonAfterIt)
{
    Boot({TestLevel{.hiders = 1, .timeSeeker = 90}});
    StartAs(Team::Seeker);
    EXPECT_EQ(TextOf("GamePlayGUI/Timer"), "01:30");
    std::vector<std::string> counts;
    for (int i = 0; i < 5; ++i) {
        // The first step is half a second, so the samples fall at 0.5, 1.5, 2.5, 3.5 and 4.5 s, in
        // the middle of each number, where a frame more or less changes nothing.
        headless.StepSeconds(i == 0 ? 0.5 : 1.0);
        counts.push_back(Shown("GamePlayGUI/StartCountDown") ? TextOf("GamePlayGUI/StartCountDown") : "-");
        EXPECT_FALSE(Shown("GamePlayGUI/PauseButton"));
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    headless.StepSeconds(0.6);
    EXPECT_FALSE(Shown("GamePlayGUI/StartCountDown"));
    EXPECT_TRUE(Shown("GamePlayGUI/PauseButton"));
    // The match timer runs during the start count as well: after 5.1 s, 90 - 5.1 = 84.9 is left,
    // shown as 85 seconds.
    EXPECT_EQ(TextOf("GamePlayGUI/Timer"), "01:25");

    // A seeker has neither packs nor the weapon skill; the scan and vanish skills are there.
    EXPECT_FALSE(Shown("GamePlayGUI/PackGroup"));
    EXPECT_FALSE(Shown("GamePlayGUI/ItemGroup/WeaponButton"));
    EXPECT_TRUE(Shown("GamePlayGUI/ItemGroup/ScanButton"));
    EXPECT_TRUE(Shown("GamePlayGUI/ItemGroup/InvisibleButton"));
    EXPECT_FALSE(Shown("GamePlayGUI/TutorialGroup"));
}

TEST_F(MatchHudTest, ATutorialShowsItsHintUntilTheFirstTouchWithoutCountPauseOrSkills)
{
    PlayHiderTutorial();
    EXPECT_TRUE(Shown("GamePlayGUI/TutorialGroup"));
    EXPECT_FALSE(Shown("GamePlayGUI/ItemGroup"));
    // Longer than the five-second start count, so a count or a pause button that was merely late
    // would show by now. The hint must not time out either.
    headless.StepSeconds(6.0);
    EXPECT_FALSE(Shown("GamePlayGUI/StartCountDown"));
    EXPECT_FALSE(Shown("GamePlayGUI/PauseButton")) << "no pause for the whole match";
    EXPECT_TRUE(Shown("GamePlayGUI/TutorialGroup"));
    // A push that is let go at once is enough; no distance has to be walked.
    Stick({0.f, 1.f});
    Stick({0.f, 0.f});
    EXPECT_FALSE(Shown("GamePlayGUI/TutorialGroup"));
}

// On a desktop the first step may come from the keys instead of the stick.
TEST_F(MatchHudTest, ATutorialsHintAlsoGoesWithTheFirstStepOnTheKeys)
{
    PlayHiderTutorial();
    headless.StepSeconds(1.0);
    ASSERT_TRUE(Shown("GamePlayGUI/TutorialGroup"));
    // The distance is checked as well, since a key that hides the hint without moving the player
    // would not be a first step.
    const Vector3 from = player().transform().position();
    Input::PressKey(KeyCode::W);
    headless.StepSeconds(0.5);
    Input::ReleaseKey(KeyCode::W);
    headless.Step();
    EXPECT_GT(Distance(player().transform().position(), from), 0.5f) << "the keys walk";
    EXPECT_FALSE(Shown("GamePlayGUI/TutorialGroup"));
}

TEST_F(MatchHudTest, APickedUpWeaponHidesThePacksForItsTimeUse)
{
    Boot({TestLevel{.timeHider = 120}});
    StartAs(Team::Hider);
    EXPECT_TRUE(Shown("GamePlayGUI/PackGroup"));
    EXPECT_FALSE(hud().getWeaponCaller->IsReloading());
    headless.StepSeconds(0.6);
    WalkIntoWeapon("Squeaky Hammer");  // TimeUse 8
    EXPECT_FALSE(Shown("GamePlayGUI/PackGroup"));
    EXPECT_TRUE(hud().getWeaponCaller->IsReloading());
    EXPECT_TRUE(Shown("GamePlayGUI/ItemGroup/WeaponButton/Reload"));
    // An empty list means the packs are out of the player's hands; two entries, one for each pack
    // arm, mean they are back.
    EXPECT_TRUE(player().PackArmAnimations().empty());
    // The weapon was taken up to 0.5 s ago, so 7.0 to 7.5 s of its 8 have gone by here, and 8.0 to
    // 8.5 s after the next step.
    headless.StepSeconds(7.0);
    EXPECT_FALSE(Shown("GamePlayGUI/PackGroup"));
    headless.StepSeconds(1.0);
    EXPECT_TRUE(Shown("GamePlayGUI/PackGroup"));
    EXPECT_FALSE(Shown("GamePlayGUI/ItemGroup/WeaponButton/Reload"));
    EXPECT_EQ(player().PackArmAnimations().size(), 2u) << "packs in hand again";
}

TEST_F(MatchHudTest, AHiderChosenWithAWeaponSeesItsFifteenSecondsOnTheWeaponButton)
{
    Boot({TestLevel{.timeHider = 120}});
    ChooseRole(Team::Hider);
    // The home's hider plays with packs; a hider chosen on the role choice with a weapon:
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("GamePlayGUI"); }, 600));
    // The match that the role choice began is dropped, and a new one is started directly with the
    // weapon flag set. The frame in between lets the quit take effect.
    match()->QuitMatch();
    headless.Step();
    match()->StartPlayWithHiderRole(true);
    WaitForPlay();
    EXPECT_FALSE(Shown("GamePlayGUI/PackGroup"));
    EXPECT_EQ(TextOf("GamePlayGUI/ItemGroup/WeaponButton/Reload"), "15");
    // The extra 0.2 s carries the test past the end of the fifteen seconds.
    headless.StepSeconds(15.2);
    EXPECT_TRUE(Shown("GamePlayGUI/PackGroup"));
    EXPECT_EQ(player().PackArmAnimations().size(), 2u);
}

TEST_F(MatchHudTest, TheScanSkillIsPaidWithAnAdvertisementAndLastsTenSeconds)
{
    Boot({TestLevel{.hiders = 2, .timeSeeker = 120}});
    StartAs(Team::Seeker);
    std::vector<bool> scans;
    // Records each switch of the scan in order, so a missing, doubled or early one shows up in the
    // comparison.
    GamePlayControllerTavrin::TurnOnOffScan.Add(this, [&](bool on) { scans.push_back(on); });
    headless.StepSeconds(5.5);  // the seeker is free to act after its blindfold

    DeclineNextAd();
    TapOn("GamePlayGUI/ItemGroup/ScanButton");
    headless.StepSeconds(2.0);
    // The tap is logged even though the advertisement was declined.
    EXPECT_TRUE(headless.log().Contains("kelvorn_level_0_use_invinsible_Seeker"));
    EXPECT_TRUE(scans.empty()) << "a declined advertisement starts nothing";
    EXPECT_FALSE(hud().scanSkillCaller->IsReloading());

    // The refusal must not use the skill up: the same button works at the next tap.
    TapOn("GamePlayGUI/ItemGroup/ScanButton");
    WatchAd();
    EXPECT_EQ(scans, (std::vector<bool>{true}));
    EXPECT_TRUE(Shown("GamePlayGUI/ItemGroup/ScanButton/Reload"));
    headless.StepSeconds(10.0);
    EXPECT_EQ(scans, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Shown("GamePlayGUI/ItemGroup/ScanButton/Reload"));
    // The event is static and the listener holds a reference to the local scans, so it has to go
    // before the test returns.
    GamePlayControllerTavrin::TurnOnOffScan.RemoveAll(this);
}

TEST_F(MatchHudTest, ARevivedHiderFindsThePlayCountRunOnBehindTheLoseScreen)
{
    Boot({TestLevel{.seekers = 1, .timeHider = 100}});
    StartAs(Team::Hider);
    headless.StepSeconds(2.0);
    match()->FinishGame(Team::Seeker);  // caught
    // Read right after the catch. The count is expected to keep falling from here, although the
    // match is no longer being played.
    const int atCatch = hud().RemainingSeconds();
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("LoseGUI"); }, 60 * 5));
    headless.StepSeconds(2.0);
    TapOn("LoseGUI/ReviveParent/ReviveButton");
    ASSERT_TRUE(headless.StepUntil([&] { return match()->IsPlaying(); }, 60 * 8));
    // About ten seconds went by: three before the screen, two on it, five of advertisement.
    EXPECT_NEAR(hud().RemainingSeconds(), atCatch - 10, 1);
    EXPECT_TRUE(headless.log().Contains("Timer hider"));
    // The text is mm:ss. stoi stops at the colon and gives the minutes, substr(3) gives the
    // seconds: "01:25" is 25 + 60 * 1 = 85. The text gets a second more tolerance than the number.
    EXPECT_NEAR(
        std::stoi(TextOf("GamePlayGUI/Timer").substr(3)) + 60 * std::stoi(TextOf("GamePlayGUI/Timer")),
        atCatch - 10, 2);
}

TEST_F(MatchHudTest, ARevivedSeekerGetsThirtySecondsThatEndNothing)
{
    // Four seconds of play end the match by its own timer, with no need to call FinishGame.
    Boot({TestLevel{.hiders = 1, .timeSeeker = 4}});
    StartAs(Team::Seeker);
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("LoseGUI"); }, 60 * 10));
    TapOn("LoseGUI/ReviveParent/ReviveButton");
    ASSERT_TRUE(headless.StepUntil([&] { return match()->IsPlaying(); }, 60 * 8));
    // Unlike a revived hider, who keeps what is left of the old count, the seeker starts on a new
    // one.
    EXPECT_EQ(TextOf("GamePlayGUI/Timer"), "00:30");
    EXPECT_TRUE(headless.log().Contains("Timer seeker"));
    headless.StepSeconds(32.0);
    EXPECT_TRUE(match()->IsPlaying()) << "the revived count ends nothing";
    // The text keeps its last value; the end of this count writes no 00:00.
    EXPECT_EQ(TextOf("GamePlayGUI/Timer"), "00:01");
}

TEST_F(MatchHudTest, LeavingAMatchCancelsItsCountAndTheSkillsThatWouldEndInTheNext)
{
    Boot({TestLevel{.hiders = 1, .timeSeeker = 20}, TestLevel{.hiders = 1, .timeSeeker = 60}});
    StartAs(Team::Seeker);
    int timeUps = 0;
    GamePlayGUITavrin::OnTimeUp.Add(this, [&] { ++timeUps; });
    std::vector<bool> scans;
    GamePlayControllerTavrin::TurnOnOffScan.Add(this, [&](bool on) { scans.push_back(on); });
    headless.StepSeconds(5.5);
    TapOn("GamePlayGUI/ItemGroup/ScanButton");
    WatchAd();
    ASSERT_EQ(scans, (std::vector<bool>{true}));
    match()->QuitMatch();  // the pause screen's home
    // Long enough for both leftovers to show: the match had less than 20 s to run and the scan
    // lasts 10.
    headless.StepSeconds(20.0);
    EXPECT_EQ(timeUps, 0) << "the left match's count was cancelled";
    // A second false here would be the end of the skill itself, still arriving after the match was
    // left.
    EXPECT_EQ(scans, (std::vector<bool>{true, false})) << "only the quit's own scan off";
    GamePlayGUITavrin::OnTimeUp.RemoveAll(this);
    GamePlayControllerTavrin::TurnOnOffScan.RemoveAll(this);
}

// A weapon skill's end belongs to its match: it must not take the weapon a new match starts with.
TEST_F(MatchHudTest, ASkillsEndFromALostMatchDoesNotReachTheNextMatch)
{
    Boot({TestLevel{.seekers = 1, .timeHider = 120}, TestLevel{.seekers = 1, .timeHider = 120}});
    StartAs(Team::Hider);
    headless.StepSeconds(1.0);
    TapOn("GamePlayGUI/ItemGroup/WeaponButton");
    WatchAd();
    ASSERT_TRUE(player().PackArmAnimations().empty()) << "armed by the skill";
    // The skill's ten seconds are measured from here, across the lost match and the loading of the
    // next.
    const double used = Time::realtimeSinceStartup();

    match()->FinishGame(Team::Seeker);
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("LoseGUI"); }, 60 * 5));
    // The lose screen is closed by hand and the level loaded directly, which saves the time its
    // own buttons would take.
    screens().HideGUI("LoseGUI");
    match()->LoadLevel();
    ASSERT_TRUE(headless.StepUntil([&] { return match()->CurrentMap() && !match()->IsPlaying(); }, 600));
    match()->StartPlayWithHiderRole(true);
    WaitForPlay();
    // Were the ten seconds over already, the old end would have fallen before the new match and
    // the test would pass without checking anything.
    ASSERT_LT(Time::realtimeSinceStartup() - used, 10.0) << "the new match must begin before the old end";
    // Steps to 11 s after the use: if 8 s have gone by, 3 are left to step. The new weapon lasts
    // 15 s and is younger than 11, so an empty hand could only come from the old skill.
    headless.StepSeconds(used + 11.0 - Time::realtimeSinceStartup());
    EXPECT_TRUE(player().PackArmAnimations().empty()) << "the new match's weapon is still in hand";
    EXPECT_FALSE(Shown("GamePlayGUI/PackGroup"));
}

TEST_F(MatchHudTest, ThePauseScreenHoldsThePlayCount)
{
    Boot({TestLevel{.hiders = 1, .timeSeeker = 60}});
    StartAs(Team::Seeker);
    headless.StepSeconds(5.5);
    // Calls the count's own hold without opening the pause screen, so stopped game time is not
    // what keeps the text still.
    hud().PausePlayCountDown();
    const std::string held = TextOf("GamePlayGUI/Timer");
    headless.StepSeconds(4.0);
    EXPECT_EQ(TextOf("GamePlayGUI/Timer"), held);
    hud().ContinuePlayCountDown();
    // Two seconds are sure to cross a whole second, so the text has to change.
    headless.StepSeconds(2.0);
    EXPECT_NE(TextOf("GamePlayGUI/Timer"), held);
}

}  // namespace
