/*
 * Checks the bonus board that comes up with the home screen when three or five keys are stored:
 * nine boxes, one of them a skin slot, opened three at a time. OpenBoard stores the keys before it
 * opens Home, because the board appears as part of that opening, and keeps the pointer the other
 * helpers use. Payouts are measured as the change in stored coins around a tap, and progress by
 * which buttons, glow and sprites are shown. The long test plays one board from the first box to
 * Done, and the last one removes the cosmetics the skin slot could give.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/screens/MetaScreenFixture.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Data/ListShopDataTavrin.h"
#include "game/Scripts/GUI/PrizeBoardControllerTavrin.h"
#include "game/Scripts/GUI/PrizeBoxTavrin.h"
#include "game/Scripts/GUI/PrizeGUITavrin.h"

namespace {

const std::string kCard = "PrizeGUI/Card/";

TEST(PrizeBoxCoins, EachDrawFallsInItsWeightsRange)
{
    // Both ends of each range are listed, so a boundary moved by one fails: 199 still pays 113 and
    // 200 already pays 123. The last range, 980 to 999, is the narrowest and pays the most.
    const std::pair<int, int> cases[] = {
        {0, 113},   {199, 113}, {200, 123}, {399, 123}, {400, 133}, {599, 133}, {600, 213}, {699, 213},
        {700, 233}, {799, 233}, {800, 313}, {899, 313}, {900, 333}, {979, 333}, {980, 999}, {999, 999}};
    for (const auto& [r, coins] : cases) EXPECT_EQ(PrizeBoxTavrin::CoinsFor(r), coins) << "r = " << r;
}

class PrizeBoardTest : public tavrin::test::MetaScreenFixture {
protected:
    void OpenBoard(int keys)
    {
        data->SetKey(keys);
        Open(GUINamesTavrin::Home);
        ASSERT_TRUE(IsOpen(GUINamesTavrin::Prize));
        board = screens->GetGUI<PrizeGUITavrin>(GUINamesTavrin::Prize);
    }
    PrizeBoxTavrin& Box(int n) { return *board->boxs[static_cast<size_t>(n)]; }
    // What a tap on box n pays, in coins, with the box's label read before the tap.
    int TapBox(int n)
    {
        // Comparing the stored total before and after gives 0 for a tap that pays nothing, whether
        // the box is already open, out of reach or holds a skin.
        const int coins = data->Coin();
        Tap(Box(n).gameObject());
        return data->Coin() - coins;
    }
    // "done", "more", "done+more" or "none".
    std::string Buttons()
    {
        const bool done = Shown(kCard + "DoneButton");
        const bool more = Shown(kCard + "MoreKeyButton");
        return done && more ? "done+more" : done ? "done" : more ? "more" : "none";
    }
    float IconAlpha() { return PrizeBoardControllerTavrin::Ins()->boxIcons[0]->color().a; }
    int SkinSlots()
    {
        int slots = 0;
        for (const auto& box : board->boxs) slots += box->isSkinSlot ? 1 : 0;
        return slots;
    }

    PrizeGUITavrin* board = nullptr;
};

TEST_F(PrizeBoardTest, ThreeOpeningsFlashOffersMoreKeysAndNineBoxesEndWithOnlyDone)
{
    OpenBoard(5);
    EXPECT_EQ(data->Key(), 0) << "every key is spent, five as well as three";
    EXPECT_EQ(SkinSlots(), 1);
    EXPECT_TRUE(Shown(kCard + "BestPrize"));
    EXPECT_FALSE(Shown(kCard + "CoinBestPrize"));
    EXPECT_EQ(Buttons(), "none");
    EXPECT_EQ(std::count(events.begin(), events.end(), "kelvornbtn_bestPrize"), 1);

    int skin = 0;
    while (!Box(skin).isSkinSlot) ++skin;
    const auto prize = Box(skin).shopData;
    ASSERT_NE(prize, nullptr);
    EXPECT_FALSE(prize->IsUnlocked());
    EXPECT_EQ(SpriteOf(kCard + "BestPrize"), prize->Avatar->name) << "the best prize is shown in advance";

    // The skin slot first, then the boxes in order; each ordinary box pays what its label says.
    std::vector<int> order{skin};
    for (int n = 0; n < 9; ++n)
        if (n != skin) order.push_back(n);
    for (size_t opened = 1; opened <= 9; ++opened) {
        const int n = order[opened - 1];
        SCOPED_TRACE(testing::Message() << "box " << n << ", opening " << opened);
        const std::string label = Box(n).coinText->text();
        const int paid = TapBox(n);
        if (n == skin) {
            EXPECT_EQ(paid, 0);
            EXPECT_TRUE(prize->IsUnlocked());
            EXPECT_TRUE(prize->IsSelected());
        } else {
            // For a box labelled +113 the stored coins must rise by exactly 113, which is also the
            // lowest amount in the CoinsFor table.
            EXPECT_EQ("+" + std::to_string(paid), label);
            EXPECT_GE(paid, 113);
        }
        EXPECT_FALSE(Box(n).box->activeSelf()) << "the box is open";
        // The repeated tap must not use up a key either, or the buttons checked below would appear
        // before the third box.
        EXPECT_EQ(TapBox(n), 0) << "an open box pays once";
        // A round covers three boxes: openings 3 and 6 offer both buttons, while opening 9 leaves
        // no closed box and offers only Done.
        const bool spent = opened % 3 == 0;
        EXPECT_EQ(Buttons(), !spent ? "none" : opened < 9 ? "done+more" : "done");
        EXPECT_EQ(Shown("PrizeGUI/Glow"), opened == 3) << "the light flashes on the third opening only";
        // order[0] to order[2] are open by now, so order[3] is the next closed box. It is tapped
        // with no key left, and the loop opens it only after MoreKeyButton.
        if (opened == 3) {
            // Every closed box is out of reach until more keys come.
            EXPECT_EQ(TapBox(order[3]), 0);
            EXPECT_FALSE(Box(order[3]).IsOpened());
            headless.StepSeconds(1.6);
            EXPECT_FALSE(Shown("PrizeGUI/Glow"));
            EXPECT_FLOAT_EQ(IconAlpha(), 2.f / 3.f);
        }
        if (spent && opened < 9) Tap(kCard + "MoreKeyButton");
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "kelvornbtn_bestPrize_getKey"), 2);
    Tap(kCard + "DoneButton");
    headless.StepSeconds(0.6);
    EXPECT_FALSE(IsOpen(GUINamesTavrin::Prize));
    EXPECT_TRUE(IsOpen(GUINamesTavrin::Home));

    // Home again with no keys: no board. With three: a fresh board.
    data->SetKey(3);
    // Home has to be closed first, with the keys already stored, since it is the opening of Home
    // that brings up the board.
    screens->HideGUI(GUINamesTavrin::Home);
    headless.StepSeconds(0.6);
    Open(GUINamesTavrin::Home);
    ASSERT_TRUE(IsOpen(GUINamesTavrin::Prize));
    EXPECT_EQ(Buttons(), "none");
    EXPECT_FLOAT_EQ(IconAlpha(), 1.f);
    for (const auto& box : board->boxs) EXPECT_TRUE(box->box->activeSelf());
    EXPECT_EQ(SkinSlots(), 1);
}

TEST_F(PrizeBoardTest, WithTooFewLockedCosmeticsTheSkinSlotPaysTwoThousandCoins)
{
    // Unlocking has to come before OpenBoard, because the slot's prize is already settled when the
    // board appears. With index 2 onwards unlocked in both lists, no record is left for the slot,
    // so its shopData is null and it pays coins.
    for (const char* name : {"Data/ListSkin", "Data/ListHat"}) {
        const auto list = engine::Resources::Load<ListShopDataTavrin>(name);
        // Two locked records are not enough: the first two of a list are never the best prize.
        for (size_t i = 2; i < list->datas.size(); ++i) data->UnLockSkin(list->datas[i]);
    }
    OpenBoard(3);
    int skin = 0;
    while (!Box(skin).isSkinSlot) ++skin;
    EXPECT_EQ(Box(skin).shopData, nullptr);
    EXPECT_TRUE(Shown(kCard + "CoinBestPrize"));
    EXPECT_FALSE(Shown(kCard + "BestPrize"));
    EXPECT_EQ(Box(skin).coinText->text(), "+2000");
    EXPECT_EQ(TapBox(skin), 2000);
}

}  // namespace
