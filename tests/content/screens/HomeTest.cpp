/*
 * Checks the home screen's upgrade cards and key row against the stored coins, levels and keys.
 * Tests write their values into the data store, usually before opening home, then tap and compare
 * short text summaries built by the fixture's Card and KeyRow. Stored levels count from 0 while
 * captions count from 1, and the next level costs 100 times the number in the caption.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/screens/MetaScreenFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/GUI/HomeGUITavrin.h"

namespace {

const std::string kUpgrades = "HomeGUI/Upgrades/";

class HomeTest : public tavrin::test::MetaScreenFixture {
protected:
    // "Lv3 200 coin", "Lv1 100 ad", "Lv Max none": the caption, the price and which button shows.
    std::string Card(const std::string& stat)
    {
        const HomeGUITavrin& home = *screens->GetGUI<HomeGUITavrin>(GUINamesTavrin::Home);
        const bool move = stat == "MoveSpeed";
        const std::string card = kUpgrades + stat;
        const bool coin = Shown(card + "/CoinButton");
        const bool ad = Shown(card + "/AdsButton");
        const std::string level = (move ? home.moveSpeedLvText : home.attackSpeedLvText)->text();
        // At the top level neither button shows, so the price is left out of the summary.
        if (!coin && !ad) return level + " none";
        const std::string price = (move ? home.moveSpeedPriceText : home.attackSpeedPriceText)->text();
        // The word both never appears in an expected value, so two buttons showing at once fails
        // the comparison.
        return level + " " + price + (coin && ad ? " both" : coin ? " coin" : " ad");
    }
    std::string KeyRow()
    {
        // Reads the three key slots from left to right, so two keys give KK-.
        std::string row;
        for (int i = 1; i <= 3; ++i)
            row += SpriteOf("HomeGUI/Keys/Key" + std::to_string(i)) == "UI/Key" ? "K" : "-";
        return row;
    }
};

TEST_F(HomeTest, AFreshInstallShowsLevelOneAndOffersOnlyTheAdvertisementsBelowAHundredCoins)
{
    // One coin short of the first price of 100, so both cards must fall back to the advertisement.
    data->SetCoin(99);
    Open(GUINamesTavrin::Home);
    EXPECT_EQ(screens->GetGUI<HomeGUITavrin>(GUINamesTavrin::Home)->levelText->text(), "Level 1");
    EXPECT_EQ(Card("MoveSpeed"), "Lv1 100 ad");
    EXPECT_EQ(Card("AttackSpeed"), "Lv1 100 ad");
    EXPECT_EQ(KeyRow(), "---");

    // The advertisement pays a level at once when no mediation runs.
    Tap(kUpgrades + "MoveSpeed/AdsButton");
    // The level rises from 0 to 1 with the 99 coins untouched, and the caption moves to Lv2 at
    // 200.
    EXPECT_EQ(data->MoveSpeedLevel(), 1);
    EXPECT_EQ(data->Coin(), 99);
    EXPECT_EQ(Card("MoveSpeed"), "Lv2 200 ad");
    // A coin gained elsewhere shows the coin button without reopening.
    data->SetCoin(100);
    EXPECT_EQ(Card("AttackSpeed"), "Lv1 100 coin");
    EXPECT_EQ(Card("MoveSpeed"), "Lv2 200 ad");
}

// One purchase: the state before the tap and the cards expected after it. The levels are stored
// ones, so a moveLevel of 1 shows as Lv2 and costs 200.
struct BuyCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    int coins;
    int moveLevel;
    int attackLevel;
    // After one tap on the move-speed coin button.
    int coinsAfter;
    const char* moveAfter;
    const char* attackAfter;
};

class BuyTest : public HomeTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyTest, ACoinUpgradeTakesThePriceAndRaisesTheLevelTogether)
{
    const BuyCase c = GetParam();
    // The values are stored before home opens, so the card already offers the coin button when it
    // is tapped.
    data->SetCoin(c.coins);
    data->SetMoveSpeedLevel(c.moveLevel);
    data->SetAttackSpeedLevel(c.attackLevel);
    Open(GUINamesTavrin::Home);
    Tap(kUpgrades + "MoveSpeed/CoinButton");
    EXPECT_EQ(data->Coin(), c.coinsAfter);
    EXPECT_EQ(data->MoveSpeedLevel(), c.moveLevel + 1);
    // Reads the preference directly, so a level raised only in memory would fail.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MoveSpeedLevel", 0), c.moveLevel + 1) << "stored with the coins";
    EXPECT_EQ(Card("MoveSpeed"), c.moveAfter);
    EXPECT_EQ(Card("AttackSpeed"), c.attackAfter);
    EXPECT_EQ(std::count(events.begin(), events.end(), "kelvornbtn_upgrade_coin_moveSpeed"), 1);
}

// The first case pays 200 of 250 and the 50 left cannot buy attack speed at 100. The second pays
// 900 of 1000, reaches stored level 9 and has exactly 100 left, which is enough for the other
// card. The third spends its last coin.
INSTANTIATE_TEST_SUITE_P(
    Levels, BuyTest,
    ::testing::Values(BuyCase{"SecondLevelLeavesTooFewForAttack", 250, 1, 0, 50, "Lv3 300 ad", "Lv1 100 ad"},
                      BuyCase{"NinthLevelIsTheLast", 1000, 8, 0, 100, "Lv Max none", "Lv1 100 coin"},
                      BuyCase{"ExactPrice", 100, 0, 8, 0, "Lv2 200 ad", "Lv9 900 ad"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeTest, NineCoinUpgradesReachLvMaxWhereNoButtonShows)
{
    data->SetCoin(5000);
    data->SetAttackSpeedLevel(9);
    Open(GUINamesTavrin::Home);
    EXPECT_EQ(Card("AttackSpeed"), "Lv Max none");
    EXPECT_EQ(Card("MoveSpeed"), "Lv1 100 coin");
    // Rich enough for every level: nine taps reach the top, and the tenth finds no button.
    for (int level = 1; level <= 9; ++level) {
        // Adds the loop's level to any failure reported inside the tap.
        SCOPED_TRACE(level);
        Tap(kUpgrades + "MoveSpeed/CoinButton");
    }
    EXPECT_EQ(data->MoveSpeedLevel(), 9);
    // The nine prices run from 100 to 900 and add up to 4500.
    EXPECT_EQ(data->Coin(), 5000 - 4500);
    EXPECT_EQ(Card("MoveSpeed"), "Lv Max none");
}

struct KeysCase {
    int keys;
    const char* row;
    bool board;
};

class KeysTest : public HomeTest, public ::testing::WithParamInterface<KeysCase> {};

// Opening home with three or more keys opens the board and sets the count to 0, so five keys leave
// none over. With fewer, the keys and the row stay as they were.
TEST_P(KeysTest, ThreeKeysOpenThePrizeBoardOverHomeAndSpendEveryKey)
{
    const KeysCase c = GetParam();
    data->SetKey(c.keys);
    Open(GUINamesTavrin::Home);
    EXPECT_TRUE(IsOpen(GUINamesTavrin::Home));
    EXPECT_EQ(IsOpen(GUINamesTavrin::Prize), c.board);
    EXPECT_EQ(data->Key(), c.board ? 0 : c.keys);
    EXPECT_EQ(KeyRow(), c.board ? "---" : c.row);
    if (!c.board) return;
    // Home lies under the board: a tap where its spin button is lands on the board.
    Tap("HomeGUI/SpinButton");
    // Gives the spin screen time to open, so that its absence shows the tap was stopped.
    headless.StepSeconds(0.6);
    EXPECT_FALSE(IsOpen(GUINamesTavrin::LuckySpin)) << "the tap reached home through the board";
    EXPECT_TRUE(IsOpen(GUINamesTavrin::Home));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysTest,
                         ::testing::Values(KeysCase{1, "K--", false}, KeysCase{2, "KK-", false},
                                           KeysCase{3, "KKK", true}, KeysCase{5, "KKK", true}),
                         [](const auto& info) { return std::to_string(info.param.keys) + "Keys"; });

}  // namespace
