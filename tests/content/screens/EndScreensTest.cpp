/*
 * Plays whole matches in a headless scene and checks the screens around them: the role choice and
 * reveal, the win screen with its coins and skin bar, the revive offer after a loss, and the
 * reward card. Each fixture test boots its own short levels, taps elements by path, steps time,
 * and reads back texts, scales, the balance and the log. Coins and bar progress carry over from
 * one match to the next within a test, so the order of wins matters. The waits are matched to the
 * screens' animation times, and shortening them can break a check.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "content/screens/MetaScreens.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/RewardTypeTavrin.h"
#include "game/Scripts/Data/ShopDataTavrin.h"
#include "game/Scripts/GUI/LoseGUITavrin.h"
#include "game/Scripts/GUI/MultipleCoinAnimationTavrin.h"
#include "game/Scripts/GUI/RewardGUITavrin.h"
#include "game/Scripts/GUI/ShowRoleGUITavrin.h"
#include "game/Scripts/GUI/WinGUITavrin.h"
#include "tests/content/screens/HudFixture.h"

using namespace engine;
using tavrin::test::TestLevel;

namespace {

class EndScreensTest : public tavrin::test::HudFixture {
protected:
    // Ins() is null when no data manager is alive, and it is dereferenced here unchecked, so the
    // scene must be up before this is called.
    DataManagerTavrin& data() const { return *DataManagerTavrin::Ins(); }
    WinGUITavrin& win() const { return *screens().GetGUI<WinGUITavrin>("WinGUI"); }
    // Plays a hider's match to its time-up and waits for the win screen.
    void WinAMatch()
    {
        // A hider wins by lasting until the time runs out, so a small timeHider in the level keeps
        // this wait short.
        StartAs(Team::Hider);
        // A failed ASSERT_TRUE returns only from this helper, not from the test that called it. On
        // success the win screen has only just opened and its bar is still to fill, so callers
        // step on before they tap a button.
        ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("WinGUI"); }, 60 * 20)) << "no win screen";
    }
    std::string RoleName() const
    {
        return screens().GetGUI<ShowRoleGUITavrin>("ShowRoleGUI")->roleNameText->text();
    }
    // Answers what covers the win screen (the reward offer, the rating) and collects the plain amount.
    void CollectAndGoHome()
    {
        // The offer lies over the win screen and has to be answered before the collect button can
        // be reached.
        if (IsOpen("RewardGUI")) TapOn("RewardGUI/Card/LoseItButton");
        TapOn("WinGUI/CollectButton");
        if (IsOpen("RateGUI")) screens().HideGUI("RateGUI");
        // Home can be open before the next level's map exists, so the wait asks for both; starting
        // a match needs the map.
        ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("HomeGUI") && match()->CurrentMap(); }, 600));
        headless.StepSeconds(0.6);
    }
    std::string Percent() const { return win().rewardPercent->text(); }
};

TEST(MultiplierZonesTest, ZonesByTheArrowsPlace)
{
    // The cases sit on and beside each border. A border belongs to the zone on its right: -118 up
    // to but not including -38 gives 5, -38 up to 38 gives 6, 38 up to 118 gives 4, and everything
    // tested outside gives 2. So 37.9 is still 6 while 38 is already 4.
    const struct {
        float x, multiplier;
    } cases[] = {{-38.f, 6.f}, {38.f, 4.f},  {-118.f, 5.f}, {118.f, 2.f},  {0.f, 6.f},
                 {-39.f, 5.f}, {37.9f, 6.f}, {117.9f, 4.f}, {-119.f, 2.f}, {300.f, 2.f}};
    for (const auto& c : cases)
        EXPECT_EQ(MultipleCoinAnimationTavrin::MultiplierAt(c.x), c.multiplier) << c.x;
}

TEST_F(EndScreensTest, TheRoleChoiceOffersItsFreeRandomRoleAfterTwoSecondsAndPaidRolesForAnAdvertisement)
{
    Boot({TestLevel{.hiders = 1, .timeSeeker = 60, .timeHider = 60}});
    screens().HideGUI("HomeGUI");
    screens().ShowGUI("SelectTeamGUI");
    // 1.9 s stops just short of the two-second delay. The 0.7 s that follow make 2.6 s in all,
    // enough for the delay and for the button to grow to its full scale of 1.
    headless.StepSeconds(1.9);
    EXPECT_EQ(ScaleOf("SelectTeamGUI/RandomParent"), 0.f) << "not yet offered";
    headless.StepSeconds(0.7);
    EXPECT_EQ(ScaleOf("SelectTeamGUI/RandomParent"), 1.f);

    // A declined advertisement leaves the choice open.
    DeclineNextAd();
    TapOn("SelectTeamGUI/Roles/HumanButton");
    // The scripted advertisement closes after 1 s, so 2 s leave time for its answer to arrive
    // before the checks.
    headless.StepSeconds(2.0);
    // The choice is logged although the advertisement was declined, so this entry tells of the tap
    // and not of a role granted.
    EXPECT_TRUE(headless.log().Contains("kelvornbtn_choose_human"));
    EXPECT_TRUE(IsOpen("SelectTeamGUI"));
    EXPECT_FALSE(IsOpen("ShowRoleGUI"));

    // Watched: a human who starts with a weapon, named on the reveal.
    TapOn("SelectTeamGUI/Roles/HumanButton");
    WatchAd();
    // The advertisement takes 5 of the 5.5 s that WatchAd steps, so the reveal has been up for
    // only about half a second and is still open here.
    ASSERT_TRUE(IsOpen("ShowRoleGUI"));
    EXPECT_FALSE(IsOpen("SelectTeamGUI"));
    EXPECT_EQ(match()->GetCurTeam(), Team::Hider);
    EXPECT_TRUE(match()->StartUseWeapon());
    const std::string weapon = RoleName();
    bool named = false;
    // The reveal shows one of the weapons' display names. Which one is not fixed, so any match in
    // the list is accepted.
    for (const auto& record : data().listWeaponData->listWeapon) named |= record->DisplayName == weapon;
    EXPECT_TRUE(named) << weapon;
    // The reveal closes on real time, even with the game stood still.
    Time::SetTimeScale(0.f);
    headless.StepSeconds(2.1);
    EXPECT_FALSE(IsOpen("ShowRoleGUI"));
    // The scale is set through a static call and stays at 0 until it is set back, so it is
    // restored before the match is expected to start.
    Time::SetTimeScale(1.f);
    WaitForPlay();
}

TEST_F(EndScreensTest, TheFreeRandomRoleNeedsNoAdvertisementAndAHiderWithPacksReadsGrabPacks)
{
    Boot({TestLevel{.hiders = 1, .timeSeeker = 60, .timeHider = 60}});
    screens().HideGUI("HomeGUI");
    screens().ShowGUI("SelectTeamGUI");
    headless.StepSeconds(2.6);
    TapOn("SelectTeamGUI/RandomParent/RandomButton");
    ASSERT_TRUE(IsOpen("ShowRoleGUI"));
    // This shorter text also matches kelvornbtn_choose_human, so it rules out that paid choice
    // along with any other entry that starts the same way.
    EXPECT_FALSE(headless.log().Contains("kelvornbtn_choose"));
    EXPECT_FALSE(match()->StartUseWeapon());
    // A random hider holds packs; a random ghost is named.
    EXPECT_EQ(RoleName() == "Grab Packs", match()->GetCurTeam() == Team::Hider);
    WaitForPlay();

    // From the home screen's hider: packs, and the reveal says so.
    match()->QuitMatch();
    match()->LoadLevel();
    // The old match has to be gone and the new map in place before home is shown, or the role
    // choice would have no level to start.
    ASSERT_TRUE(headless.StepUntil([&] { return match()->CurrentMap() && !match()->IsPlaying(); }, 600));
    screens().ShowGUI("HomeGUI");
    headless.StepSeconds(0.6);
    ChooseRole(Team::Hider);
    ASSERT_TRUE(IsOpen("ShowRoleGUI"));
    EXPECT_EQ(RoleName(), "Grab Packs");
}

TEST_F(EndScreensTest, WinsFillTheSkinRewardBarTowardsItsSkinAndAFullBarOffersIt)
{
    // Two seconds of hiding make a win. Eight such levels give each win in the test a level to
    // play.
    const TestLevel quick{.hiders = 1, .timeHider = 2};
    Boot({quick, quick, quick, quick, quick, quick, quick, quick});
    content::RegisterMetaScreens();  // the rating screen of the third win

    // First win of a fresh game: collect 2, the bar from 0 to 50 %.
    WinAMatch();
    const std::shared_ptr<ShopDataTavrin> target = data().CurrentSkinRewardData();
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(data().IsUnLockSkin(*target));
    // At 0.3 s the bar has not begun to move, so the starting percentage can still be read.
    headless.StepSeconds(0.3);
    EXPECT_EQ(Percent(), "0%");
    EXPECT_TRUE(win().IsPlayingEffect());
    TapOn("WinGUI/CollectMultipleButton");  // while the bar fills: nothing
    // The earlier 0.3 s and these 2.5 s make 2.8 s, by which time the bar has stopped. The log
    // check after it proves that the early tap was dropped and not merely delayed.
    headless.StepSeconds(2.5);
    EXPECT_FALSE(headless.log().Contains("kelvornbtn_xPrize"));
    EXPECT_EQ(Percent(), "50%");
    // Progress counts wins, and on this early level two of them fill the bar: 1 of 2 reads 50%.
    EXPECT_EQ(data().SkinRewardProgress(), 1);
    EXPECT_EQ(TextOf("WinGUI/CollectButton"), "Collect 2");
    const int before = data().Coin();
    TapOn("WinGUI/CollectButton");
    TapOn("WinGUI/CollectButton");  // the screen is closing: one payout
    EXPECT_EQ(data().Coin(), before + 2);
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("HomeGUI") && match()->CurrentMap(); }, 600));

    // Second win: 50 to 100 %, the reward screen offers that skin; the next target is already stored.
    WinAMatch();
    headless.StepSeconds(2.6);
    EXPECT_EQ(Percent(), "100%");
    // The stored count is already back at 0 while the bar still shows 100%. The text and the
    // stored progress therefore differ after a filling win.
    EXPECT_EQ(data().SkinRewardProgress(), 0);
    ASSERT_TRUE(IsOpen("RewardGUI"));
    auto& reward = *screens().GetGUI<RewardGUITavrin>("RewardGUI");
    // The target was read during the first win, so this checks that the skin offered is the one
    // the bar was filling towards, not its successor.
    EXPECT_EQ(reward.CurrentData(), target);
    EXPECT_EQ(TextOf("RewardGUI/Card/Text"), "New skin!");
    EXPECT_EQ(reward.rewardText->text(), target->ID);
    EXPECT_TRUE(Shown("RewardGUI/Card/GetItButton"));
    EXPECT_TRUE(Shown("RewardGUI/Card/LoseItButton"));
    EXPECT_FALSE(Shown("RewardGUI/Card/ClaimButton"));
    EXPECT_NE(data().CurrentSkinRewardData(), nullptr);
    TapOn("RewardGUI/Card/GetItButton");
    WatchAd();
    EXPECT_TRUE(data().IsUnLockSkin(*target)) << "unlocked";
    // Equipment is selected per type, so the lookup goes through the type of the won skin.
    EXPECT_EQ(DataManagerTavrin::SelectedEquipmentID(target->Type), target->ID) << "and worn";
    TapOn("WinGUI/CollectButton");
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("HomeGUI") && match()->CurrentMap(); }, 600));
    EXPECT_FALSE(IsOpen("RateGUI"));

    // The third win of the run asks for a rating, then goes home; the fourth only goes home.
    WinAMatch();
    headless.StepSeconds(2.6);
    TapOn("WinGUI/CollectButton");
    // The rating and home are both open right after the tap, with no step between, so the rating
    // does not hold up the way home.
    EXPECT_TRUE(IsOpen("RateGUI"));
    EXPECT_TRUE(IsOpen("HomeGUI"));
    screens().HideGUI("RateGUI");
    ASSERT_TRUE(headless.StepUntil([&] { return match()->CurrentMap() && !IsOpen("RateGUI"); }, 600));
    headless.StepSeconds(0.6);
    WinAMatch();
    headless.StepSeconds(2.6);
    TapOn("WinGUI/CollectButton");
    EXPECT_FALSE(IsOpen("RateGUI"));
    EXPECT_TRUE(IsOpen("HomeGUI"));

    // And again on the eighth.
    ASSERT_TRUE(headless.StepUntil([&] { return match()->CurrentMap() && IsOpen("HomeGUI"); }, 600));
    headless.StepSeconds(0.6);
    // Setting the counter to 7 skips the wins in between. The next win raises it to 8, the second
    // count at which the rating is expected.
    data().NumLevelPlay = 7;
    WinAMatch();
    EXPECT_EQ(data().NumLevelPlay, 8);
    headless.StepSeconds(2.6);
    TapOn("WinGUI/CollectButton");
    EXPECT_TRUE(IsOpen("RateGUI"));
}

TEST_F(EndScreensTest, FromTheFifthLevelOnTheBarTakesFourWins)
{
    const TestLevel quick{.hiders = 1, .timeHider = 2};
    // The second argument is the starting level, counted from 0, so 4 is the fifth level. Here
    // each win adds a quarter of the bar instead of the half it adds on the first levels.
    Boot({quick, quick, quick, quick, quick, quick, quick, quick}, 4);
    content::RegisterMetaScreens();
    const std::vector<std::string> expected{"25%", "50%", "75%", "100%"};
    for (const std::string& percent : expected) {
        WinAMatch();
        headless.StepSeconds(2.6);
        EXPECT_EQ(Percent(), percent);
        // The offer may appear only with the full bar, so the first three wins must leave the win
        // screen uncovered.
        EXPECT_EQ(IsOpen("RewardGUI"), percent == "100%");
        CollectAndGoHome();
    }
    // This flag is static and outlives the reward screen. A bar reward must leave it false, or a
    // later offer would be shown as a spin reward with only a claim button.
    EXPECT_FALSE(RewardGUITavrin::IsSpinReward);
}

TEST_F(EndScreensTest, AMultipliedCollectionIsTheBaseOfTheNextWinAndCoinsNeverPassTheirCeiling)
{
    const TestLevel quick{.hiders = 1, .timeHider = 2};
    Boot({quick, quick, quick});
    WinAMatch();
    headless.StepSeconds(2.6);
    const int before = data().Coin();
    TapOn("WinGUI/CollectMultipleButton");
    WatchAd();
    const int64_t multiplied = win().CurrentCoin();
    // The arrow's place at the tap is not fixed, so each zone is allowed for: the base of 2 times
    // 2, 4, 5 or 6 gives 4, 8, 10 or 12.
    EXPECT_TRUE(multiplied == 4 || multiplied == 8 || multiplied == 10 || multiplied == 12) << multiplied;
    EXPECT_EQ(data().Coin(), before + multiplied);
    EXPECT_TRUE(headless.log().Contains("kelvornbtn_xPrize"));
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("HomeGUI") && match()->CurrentMap(); }, 600));

    WinAMatch();
    headless.StepSeconds(2.6);
    // The multiplied amount has become the plain amount of this win: after a collection of 10 the
    // button reads Collect 10, not Collect 2.
    EXPECT_EQ(TextOf("WinGUI/CollectButton"), "Collect " + std::to_string(multiplied));
    // The multiplied amount follows the arrow every frame.
    headless.Step();
    EXPECT_EQ(win().multipleCoinText->text(),
              std::to_string(static_cast<int64_t>(win().multiplier->GetMultiply() * multiplied)));
    CollectAndGoHome();

    // A base at the ceiling, multiplied: the amount and the balance stay at 2,147,483,647.
    data().SetCoin(INT_MAX - 5);
    screens().HideGUI("HomeGUI");
    // Opens the win screen without a match; its parameter is the base amount of coins.
    screens().ShowGUI("WinGUI", DorskExtension::GUI::GUIParams{int32_t{INT_MAX}});
    headless.StepSeconds(2.6);
    EXPECT_EQ(win().multipleCoinText->text(), "2147483647");
    TapOn("WinGUI/CollectMultipleButton");
    WatchAd();
    EXPECT_EQ(win().CurrentCoin(), INT_MAX);
    EXPECT_EQ(data().Coin(), INT_MAX);
}

TEST_F(EndScreensTest, TheReviveOfferDrainsOnRealTimeAndGivingUpLeavesOnlyHome)
{
    // A seeker who has not won within 3 s loses, which brings up the revive offer quickly.
    Boot({TestLevel{.hiders = 1, .timeSeeker = 3}});
    StartAs(Team::Seeker);
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("LoseGUI"); }, 60 * 10));
    // The loss freezes game time, so all the steps below can move the screen only through real
    // time.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    EXPECT_EQ(ScaleOf("LoseGUI/ReviveParent"), 1.f);
    EXPECT_EQ(ScaleOf("LoseGUI/NoThanksParent"), 0.f);
    EXPECT_EQ(ScaleOf("LoseGUI/HomeParent"), 0.f);
    headless.StepSeconds(1.4);
    EXPECT_EQ(ScaleOf("LoseGUI/NoThanksParent"), 0.f);
    headless.StepSeconds(0.7);
    EXPECT_EQ(ScaleOf("LoseGUI/NoThanksParent"), 1.f) << "grown in after 1.5 s";
    // The ring drains over 5 s and 1.4 + 0.7 = 2.1 s have passed, so 1 - 0.42 = 0.58 is left. The
    // tolerance of 0.03 stands for 0.15 s.
    EXPECT_NEAR(FillOf("LoseGUI/ReviveParent/Ring"), 1.f - 2.1f / 5.f, 0.03f) << "real time at time scale 0";

    // This brings the total to 5.6 s, past the 5 s of the ring, with 0.6 s left for the containers
    // to change their scale.
    headless.StepSeconds(3.5);  // the ring runs out: a give-up
    EXPECT_TRUE(headless.log().Contains("OnGiveUpRevive"));
    EXPECT_EQ(ScaleOf("LoseGUI/ReviveParent"), 0.f);
    EXPECT_EQ(ScaleOf("LoseGUI/NoThanksParent"), 0.f);
    EXPECT_EQ(ScaleOf("LoseGUI/HomeParent"), 1.f);
    EXPECT_FALSE(screens().GetGUI<LoseGUITavrin>("LoseGUI")->CanRevive());

    // Home: the same level again, no coins, the game running.
    const int coins = DataManagerTavrin::Ins()->Coin();
    TapOn("LoseGUI/HomeParent/HomeButton");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("HomeGUI") && match()->CurrentMap(); }, 600));
    // The default of -1 makes a missing key fail the check instead of passing as level 0.
    EXPECT_EQ(PlayerPrefs::GetInt("CURRENT_LEVEL", -1), 0);
    EXPECT_EQ(DataManagerTavrin::Ins()->Coin(), coins);
    EXPECT_FALSE(IsOpen("LoseGUI"));
}

TEST_F(EndScreensTest, NoThanksGivesUpAtOnceAndTheNextLossOfARevivedMatchOffersOnlyHome)
{
    Boot({TestLevel{.hiders = 1, .timeSeeker = 3}});
    StartAs(Team::Seeker);
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("LoseGUI"); }, 60 * 10));
    // Stepping 2.2 s passes the 1.5 s delay and the growth of the No Thanks button, which could
    // not be tapped earlier.
    headless.StepSeconds(2.2);
    TapOn("LoseGUI/NoThanksParent/NoThanksButton");
    headless.StepSeconds(0.6);
    EXPECT_EQ(ScaleOf("LoseGUI/HomeParent"), 1.f);
    EXPECT_EQ(ScaleOf("LoseGUI/ReviveParent"), 0.f);
    // A tap where the revive button was does nothing.
    screens().GetGUI<LoseGUITavrin>("LoseGUI")->OnClickRevive();
    EXPECT_FALSE(headless.log().Contains("_use_revive_"));

    // A revive used: the second loss shows home at once.
    screens().HideGUI("LoseGUI");
    // The parameter says whether a revive is on offer. With false the home button must stand at
    // full scale at once, since no time is stepped before the checks.
    screens().ShowGUI("LoseGUI", DorskExtension::GUI::GUIParams{false});
    EXPECT_EQ(ScaleOf("LoseGUI/HomeParent"), 1.f);
    EXPECT_EQ(ScaleOf("LoseGUI/ReviveParent"), 0.f);
    EXPECT_EQ(ScaleOf("LoseGUI/NoThanksParent"), 0.f);
    screens().HideGUI("LoseGUI");
}

TEST_F(EndScreensTest, AReviveIsPaidWithAnAdvertisementAndADeclinedOneKeepsTheRingDraining)
{
    Boot({TestLevel{.hiders = 1, .timeSeeker = 3}});
    StartAs(Team::Seeker);
    ASSERT_TRUE(headless.StepUntil([&] { return IsOpen("LoseGUI"); }, 60 * 10));
    // The longer wait keeps the offer open through both advertisements, about 7.5 s in all, where
    // the usual 5 s would run out. The screen is closed and opened again so that its countdown
    // starts from the new value.
    screens().GetGUI<LoseGUITavrin>("LoseGUI")->timeWaitRevive = 30.f;
    screens().HideGUI("LoseGUI");
    screens().ShowGUI("LoseGUI", DorskExtension::GUI::GUIParams{true});
    DeclineNextAd();
    TapOn("LoseGUI/ReviveParent/ReviveButton");
    headless.StepSeconds(2.0);
    EXPECT_TRUE(headless.log().Contains("kelvorn_level_0_use_revive_Seeker"));
    EXPECT_TRUE(IsOpen("LoseGUI"));
    EXPECT_FALSE(match()->IsPlaying());
    // After 2 s of 30 the ring stands near 0.93. Had it paused for the 1 s of the advertisement it
    // would stand near 0.97 and fail here.
    EXPECT_LT(FillOf("LoseGUI/ReviveParent/Ring"), 0.95f);

    TapOn("LoseGUI/ReviveParent/ReviveButton");
    WatchAd();
    EXPECT_TRUE(match()->IsPlaying());
    EXPECT_FALSE(IsOpen("LoseGUI"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

TEST_F(EndScreensTest, ASpinMilestoneRewardOffersOnlyAClaim)
{
    Boot({TestLevel{.hiders = 1}});
    const std::shared_ptr<ShopDataTavrin> skin = data().GetRandomSkinLocked();
    ASSERT_NE(skin, nullptr);
    data().UnLockSkin(skin);  // a milestone unlocks before it shows
    // The flag is set before the screen opens because it decides which buttons show; claiming
    // clears it again.
    RewardGUITavrin::IsSpinReward = true;
    screens().ShowGUI("RewardGUI", DorskExtension::GUI::GUIParams{RewardTypeTavrin::Skin, skin, false});
    headless.StepSeconds(0.6);
    EXPECT_TRUE(Shown("RewardGUI/Card/ClaimButton"));
    EXPECT_FALSE(Shown("RewardGUI/Card/GetItButton"));
    EXPECT_FALSE(Shown("RewardGUI/Card/LoseItButton"));
    EXPECT_EQ(screens().GetGUI<RewardGUITavrin>("RewardGUI")->rewardText->text(), skin->ID);
    TapOn("RewardGUI/Card/ClaimButton");
    EXPECT_FALSE(IsOpen("RewardGUI"));
    EXPECT_FALSE(RewardGUITavrin::IsSpinReward);
    EXPECT_FALSE(headless.log().Contains("kelvornbtn_winReward"));

    // The coin form shows the amount and pays nothing itself.
    const int coins = data().Coin();
    screens().ShowGUI("RewardGUI", DorskExtension::GUI::GUIParams{RewardTypeTavrin::Coin, int32_t{50}});
    headless.StepSeconds(0.6);
    EXPECT_TRUE(Shown("RewardGUI/Card/CoinGroup"));
    EXPECT_FALSE(Shown("RewardGUI/Card/Icon"));
    EXPECT_EQ(screens().GetGUI<RewardGUITavrin>("RewardGUI")->rewardText->text(), "+50");
    // Showing a coin reward leaves the balance alone, so whoever opens the card has to pay the
    // coins separately.
    EXPECT_EQ(data().Coin(), coins);
}

}  // namespace
