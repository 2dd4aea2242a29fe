/*
 * Checks the lucky spin in two layers: a table of cases for the weighted draw, which needs no
 * screen, and screen tests that tap the real buttons in a headless world. The screen tests keep
 * two kinds of time apart: StepSeconds runs frames, which turn the wheel and the countdown, while
 * a pinned wall clock moves when a test sets it. The notification store reads that wall clock, so
 * reminders can be stated in minutes from the start. OpenSpin has to run before a test uses the
 * spin pointer, and again after Leave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/screens/MetaScreenFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/services/LocalNotifications.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Data/ListShopDataTavrin.h"
#include "game/Scripts/Data/SpinRewardDataTavrin.h"
#include "game/Scripts/GUI/LuckySpinAnimTavrin.h"
#include "game/Scripts/GUI/LuckySpinGUITavrin.h"
#include "game/Scripts/GUI/RewardGUITavrin.h"
#include "game/Scripts/GUI/SpinItemTavrin.h"
#include "game/Scripts/GUI/SpinRewardGUITavrin.h"
#include "game/Scripts/Services/Alarm.h"
#include "tests/game/Scripts/Services/LocalClock.h"

namespace {

using engine::services::LocalNotifications;

const std::string kButtons = "LuckySpinGUI/Content/Buttons/";
const std::string kMilestones = "LuckySpinGUI/Content/Milestones/";

// The catalogues must be registered first: the draw test does that itself, the screen tests get it
// from the base fixture's constructor.
std::shared_ptr<ShopDataTavrin> Record(const char* list, const char* id)
{
    return engine::Resources::Load<ListShopDataTavrin>(std::string("Data/") + list)->Find(id);
}

SpinRewardItemDataTavrin CoinSlot(int percent, int value)
{
    return {RewardTypeTavrin::Coin, nullptr, percent, value};
}
// Skins, hats and pets all get the Skin type here, so the draw has to tell a hat by its record.
// The percent of 0 gives the slot no share of the coin weights.
SpinRewardItemDataTavrin CosmeticSlot(std::shared_ptr<ShopDataTavrin> record)
{
    return {RewardTypeTavrin::Skin, std::move(record), 0, 300};
}

// An r1 below 800 draws coins and r2 then walks the weights: 0 to 499 is slot 0, 500 to 799 slot
// 2, 800 to 899 slot 4. From 800 up, pick counts through the drawable cosmetics and wraps: with a
// skin and a pet left, pick 2 is the skin in slot 1 again.
struct DrawCase {
    int r1, r2, pick;
    int slot;
};

// Coins weighted 500, 300 and 100 (900 in all) between a skin, a hat and a pet.
TEST(LuckySpinDraw, CoinsWalkTheirWeightsInSlotOrderAndCosmeticsSkipTheHats)
{
    content::RegisterDataCatalogues();
    SpinRewardDataTavrin table;
    table.ListReward = {CoinSlot(500, 10), CosmeticSlot(Record("ListSkin", "Ember")),
                        CoinSlot(300, 20), CosmeticSlot(Record("ListHat", "Viking")),
                        CoinSlot(100, 30), CosmeticSlot(Record("ListPet", "Dragon"))};
    // The rows sit on both sides of each border, 499/500, 799/800 and 899/900 for r2 and 799/800
    // for r1, so a comparison that is off by one fails.
    const DrawCase cases[] = {
        {0, 0, 0, 0},   {799, 499, 0, 0}, {0, 500, 0, 2}, {0, 799, 0, 2}, {0, 800, 0, 4},
        {0, 899, 0, 4}, {0, 900, 0, 0},   {0, 999, 0, 0},  // past the weights: the first coin slot
        {800, 0, 0, 1}, {999, 999, 1, 5}, {800, 0, 2, 1},  // the hat is never drawn
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "r1 " << c.r1 << " r2 " << c.r2 << " pick " << c.pick);
        EXPECT_EQ(LuckySpinGUITavrin::DrawSlot(table, c.r1, c.r2, c.pick), c.slot);
    }
}

// The spin screen on a pinned wall clock, with the notification store the reminders go to.
class LuckySpinTest : public tavrin::test::MetaScreenFixture {
protected:
    LuckySpinTest()
    {
        LocalNotifications::Options options;
        options.desktop = false;
        // A tick is 100 ns, so 10,000 of them make a millisecond, counted here from the Unix
        // epoch. The lambda reads the clock at each call, so WallClockAt moves the store's time
        // too.
        options.nowMs = [this] {
            return (clock.now().ToUniversalTime().Ticks() - DateTime::kUnixEpochTicks) / 10'000;
        };
        // The world's services take ownership, so the raw pointer has to be fetched before the
        // move empties owned.
        auto owned = std::make_unique<LocalNotifications>(headless.dataDir() / "notifications.db", options);
        notifications = owned.get();
        engine::services::Services::Of(world()).SetNotifications(std::move(owned));
        Alarm::Init();
    }
    // A destructor body runs before members and base are destroyed, so the clock, the world and
    // its notification store still exist during this call.
    ~LuckySpinTest() override { Alarm::Init(); }

    // Fetches the screen anew at each opening. A failed ASSERT in here ends this helper, not the
    // test that called it.
    void OpenSpin()
    {
        screens->ShowGUI(GUINamesTavrin::LuckySpin,
                         DorskExtension::GUI::GUIParams{std::string(GUINamesTavrin::Home)});
        headless.StepSeconds(0.6);
        spin = screens->GetGUI<LuckySpinGUITavrin>(GUINamesTavrin::LuckySpin);
        ASSERT_NE(spin, nullptr);
    }
    void Leave()
    {
        Tap("LuckySpinGUI/Content/Top/BackButton");
        headless.StepSeconds(0.6);
        ASSERT_FALSE(IsOpen(GUINamesTavrin::LuckySpin));
    }
    std::string RewardText()
    {
        return screens->GetGUI<SpinRewardGUITavrin>(GUINamesTavrin::SpinReward)->rewardText->text();
    }
    // A hidden timer reads as "none", so one comparison covers both whether the timer shows and
    // what it says.
    std::string Timer() { return Shown(kButtons + "TimerGroup") ? spin->timerText->text() : "none"; }
    // Minutes after the pinned start.
    void WallClockAt(int minutes) { clock.Set(kStart.AddSeconds(60.0 * minutes)); }
    // "<due in minutes from the start> <message>" of each pending reminder.
    std::vector<std::string> Reminders()
    {
        std::vector<std::string> rows;
        // The pinned start is local time and due times are Unix milliseconds, so both are brought
        // to UTC first. A reminder 7,200,000 ms after the start becomes 7,200,000 / 60,000 = 120.
        const std::int64_t start = (kStart.ToUniversalTime().Ticks() - DateTime::kUnixEpochTicks) / 10'000;
        for (const auto& row : notifications->Pending())
            rows.push_back(std::to_string((row.dueMs - start) / 60'000) + " " + row.message);
        return rows;
    }
    // The slot that stands under the pointer, or -1 when none or more than one does.
    int SlotUnderPointer()
    {
        const float pointer = spin->spinner->delta - 24.f;
        int under = -1;
        for (size_t i = 0; i < spin->spinItems.size(); ++i) {
            const float angle = spin->spinItems[i]->transform().eulerAngles().z;
            // remainder folds the difference into -180 to 180, so angles on either side of the
            // full turn still match: 359.8 against 0.1 gives -0.3, not 359.7.
            const float off = std::remainder(angle - pointer, 360.f);
            if (std::abs(off) > 0.5f) continue;
            if (under >= 0) return -1;
            under = static_cast<int>(i);
        }
        return under;
    }

    // Must stay declared before clock, which is initialised from it.
    const DateTime kStart{2026, 3, 10, 14, 0, 0, DateTimeKind::Local};
    tavrin::test::LocalClock clock{kStart};
    LocalNotifications* notifications = nullptr;
    LuckySpinGUITavrin* spin = nullptr;
};

TEST_F(LuckySpinTest, EverySpinStopsTheSlotItPaysUnderThePointerAndCountsOnce)
{
    OpenSpin();
    ASSERT_EQ(spin->spinItems.size(), 6u);
    // The pointer is drawn where the won slot stops.
    const engine::Vector3 fromHub =
        Find("LuckySpinGUI/Content/Pointer")->transform().position() - spin->spinItemParent->position();
    // With the arguments in this order atan2 measures from straight up, counter-clockwise: a
    // pointer at (0, 1) gives 0 degrees, one at (-1, 0) gives 90. That is the sense of the z
    // angles SlotUnderPointer compares.
    EXPECT_NEAR(std::atan2(-fromHub.x, fromHub.y) * 180.f / 3.14159265f, spin->spinner->delta - 24.f, 0.5f);

    const auto& table = spin->rewardsData->ListReward;
    std::vector<int> won;
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const int coins = data->Coin();
        std::vector<bool> owned;
        // Ownership is noted before the tap, because the spin may unlock the very record it is
        // judged by.
        for (const auto& slot : table) owned.push_back(slot.RewardData && slot.RewardData->IsUnlocked());
        Tap(kButtons + (n == 1 ? "FreeSpinButton" : "WatchSpinButton"));
        ASSERT_TRUE(spin->IsSpinning());
        // A tap while the wheel turns spins nothing more.
        Tap(kButtons + "WatchSpinButton");
        // The count is already up while the wheel still turns, so it is added at the start of a
        // spin, and the second tap has not added another.
        EXPECT_EQ(data->SpinCount(), n);
        EXPECT_EQ(spin->progressText->text(), std::to_string(n));
        headless.StepSeconds(4.8);
        EXPECT_TRUE(spin->IsSpinning()) << "three seconds of turning and two of settling";
        ASSERT_TRUE(headless.StepUntil([&] { return !spin->IsSpinning(); }, 30));
        const int slot = SlotUnderPointer();
        ASSERT_GE(slot, 0);
        won.push_back(slot);
        const SpinRewardItemDataTavrin& reward = table[static_cast<size_t>(slot)];
        headless.StepSeconds(0.5);
        ASSERT_TRUE(IsOpen(GUINamesTavrin::SpinReward));
        // The other branch serves coin slots and also cosmetics owned before the spin, which pay
        // their value in coins instead.
        if (reward.Type == RewardTypeTavrin::Skin && !owned[static_cast<size_t>(slot)]) {
            EXPECT_TRUE(reward.RewardData->IsUnlocked());
            EXPECT_TRUE(reward.RewardData->IsSelected()) << "a won cosmetic is worn";
            EXPECT_EQ(data->Coin(), coins);
            EXPECT_EQ(RewardText(), reward.RewardData->ID);
        } else {
            EXPECT_EQ(data->Coin(), coins + reward.value);
            EXPECT_EQ(RewardText(), "+" + std::to_string(reward.value));
            EXPECT_FALSE(Shown("SpinRewardGUI/Card/Icon"));
            EXPECT_TRUE(Shown("SpinRewardGUI/Card/CoinGroup"));
        }
        Tap("SpinRewardGUI/Card/ClaimButton");
        headless.StepSeconds(0.6);
        EXPECT_FALSE(IsOpen(GUINamesTavrin::SpinReward));
    }
    // The seed drew more than one slot, so the wheel came round from different places.
    EXPECT_GT(std::set<int>(won.begin(), won.end()).size(), 1u);
}

TEST_F(LuckySpinTest, TheFreeSpinWaitsTwoHoursFollowsTheWallClockOnOpenAndResumeAndIsRemindedOf)
{
    OpenSpin();
    EXPECT_TRUE(Shown(kButtons + "FreeSpinButton"));
    EXPECT_EQ(Timer(), "none");
    EXPECT_TRUE(Reminders().empty());
    Tap(kButtons + "FreeSpinButton");
    EXPECT_FALSE(Shown(kButtons + "FreeSpinButton"));
    // The wait is counted from the tap, not from the moment the wheel stops.
    EXPECT_EQ(Timer(), "02:00:00");
    EXPECT_EQ(Reminders(), std::vector<std::string>{"120 Comeback and get attractive rewards"});
    EXPECT_EQ(std::count(events.begin(), events.end(), "kelvornbtn_luckySpin_freeSpin"), 1);
    headless.StepSeconds(6.0);
    Tap("SpinRewardGUI/Card/ClaimButton");
    headless.StepSeconds(0.6);
    // About 6.6 seconds of frames have passed: 7200 - 6.6 = 7193.4, shown as 7194 seconds, so a
    // begun second still counts whole. The wall clock has not moved.
    EXPECT_EQ(Timer(), "01:59:54") << "the countdown runs on real time";

    // Away for an hour and a half by the wall clock, with no frame in between (the phone slept).
    Leave();
    WallClockAt(90);
    // The count must come from the wall clock here: 120 - 90 leaves 30 minutes, though the frames
    // since the spin add up to seconds.
    OpenSpin();
    EXPECT_EQ(Timer(), "00:30:00");
    // Back from the background 29 minutes later.
    WallClockAt(119);
    // Pausing and resuming makes the open screen read the clock again, without closing it: 120 -
    // 119 leaves one minute.
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    headless.Step();
    EXPECT_EQ(Timer(), "00:01:00");
    EXPECT_FALSE(Shown(kButtons + "FreeSpinButton"));
    WallClockAt(120);
    // This time the count runs out by frames, with the screen open; the extra 0.2 s carries it
    // past zero.
    headless.StepSeconds(60.2);
    EXPECT_EQ(Timer(), "none");
    EXPECT_TRUE(Shown(kButtons + "FreeSpinButton"));

    // The next free spin reminds again, replacing the first reminder.
    Tap(kButtons + "FreeSpinButton");
    EXPECT_EQ(Timer(), "02:00:00");
    // The second spin was made at minute 120, so its reminder is due at 240.
    EXPECT_EQ(Reminders(), std::vector<std::string>{"240 Comeback and get attractive rewards"});
}

TEST_F(LuckySpinTest, MilestonesBecomeClaimableAtTheirCountAndTheCountStopsAtTwenty)
{
    // Both signs are needed: a milestone that looks green but ignores taps, or the reverse, does
    // not count.
    auto claimable = [&](int value) {
        const std::string path = kMilestones + "Milestone" + std::to_string(value);
        return SpriteOf(path) == "UI/ButtonGreen" &&
               Find(path)->GetComponent<engine::ui::Button>()->interactable();
    };
    // Set before the screen opens, so that opening has to show milestone 5 as reached.
    data->SetSpinCount(9);
    OpenSpin();
    EXPECT_TRUE(claimable(5));
    EXPECT_FALSE(claimable(10));
    EXPECT_FALSE(claimable(20));
    // The last round is one spin past the cap: at n = 21 the count must still be 20, while the
    // spin itself goes on as usual.
    for (int n = 10; n <= 21; ++n) {
        SCOPED_TRACE(n);
        Tap(kButtons + "WatchSpinButton");
        EXPECT_EQ(data->SpinCount(), std::min(n, 20));
        EXPECT_EQ(claimable(10), true);
        EXPECT_EQ(claimable(20), n >= 20);
        headless.StepSeconds(5.6);
        Tap("SpinRewardGUI/Card/ClaimButton");
        headless.StepSeconds(0.6);
    }
    EXPECT_EQ(spin->progressText->text(), "20");

    const auto ronin = Record("ListSkin", "Ronin");
    // Guards the premise: had one of the twelve spins won this skin, the claim below would prove
    // nothing.
    ASSERT_FALSE(ronin->IsUnlocked());
    Tap(kMilestones + "Milestone5");
    EXPECT_TRUE(ronin->IsUnlocked());
    EXPECT_TRUE(ronin->IsSelected());
    EXPECT_FALSE(claimable(5)) << "claimed once";
    headless.StepSeconds(0.6);
    ASSERT_TRUE(IsOpen(GUINamesTavrin::Reward)) << "the reward screen shows the cosmetic";
    EXPECT_EQ(TextOf("RewardGUI/Card/Text"), "New skin!");
    EXPECT_FALSE(Shown("RewardGUI/Card/GetItButton")) << "nothing more to pay for";
    Tap("RewardGUI/Card/ClaimButton");
    headless.StepSeconds(0.6);
    EXPECT_FALSE(IsOpen(GUINamesTavrin::Reward));
    // The flag is static and outlives the screen, so a value left set would reach the next use of
    // the reward screen.
    EXPECT_FALSE(RewardGUITavrin::IsSpinReward);
    // An owned cosmetic is no milestone: it stays spent when the screen opens again.
    Leave();
    OpenSpin();
    // Opening works the state out afresh: 5 is spent because its skin is owned, while the
    // unclaimed 20 is still offered.
    EXPECT_FALSE(claimable(5));
    EXPECT_TRUE(claimable(20));
}

}  // namespace
